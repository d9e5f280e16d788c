#include "Scripts/data/MapManifest.h"

#include <unordered_set>

namespace Quabb {

std::shared_ptr<MapManifest> MapManifest::CreateNew() { return std::make_shared<MapManifest>(); }

std::string MapManifest::CreateKeyFromID(int id) { return "MapData_" + std::to_string(id); }

int MapManifest::DistinctMapCount() const { return static_cast<int>(DistinctIds().size()); }

std::unordered_set<int> MapManifest::DistinctIds() const {
    // A manifest from the network may repeat ids or list far too many.
    std::unordered_set<int> seen;
    for (const MapManifestInfo& entry : Info) {
        if (static_cast<int>(seen.size()) >= MaxMaps) break;
        seen.insert(entry.MapID);
    }
    return seen;
}

} // namespace Quabb
