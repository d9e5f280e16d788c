#pragma once

#include "ExternalShared/serialization/loaders/TarvoJsonLoader.h"
#include "ExternalShared/serialization/storage/StorageHooks.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Quabb {

// One map that exists: the version text it was published for (a), its version (c) and id (d).
struct MapManifestInfo {
    std::string GameVersion;
    int MapVersion = 0;
    int MapID = 0;
};

// The list of maps that exist (key a); the game's stored object of this type.
class MapManifest : public ITarvoJsonSerializable {
public:
    // The most map entries the game takes from a manifest; more are ignored.
    static constexpr int MaxMaps = 500;

    std::vector<MapManifestInfo> Info;

    static std::shared_ptr<MapManifest> CreateNew();
    // The back-end key of a map.
    static std::string CreateKeyFromID(int id);
    // The number of distinct map ids, at most MaxMaps.
    int DistinctMapCount() const;
    // The distinct map ids, the first MaxMaps of them.
    std::unordered_set<int> DistinctIds() const;
};

// The manifest of the maps built into the application, a read-only data asset (key a).
class DefaultMapManifest : public TarvoJsonLoader<DefaultMapManifest> {
public:
    static constexpr std::string_view TypeName = "DefaultMapManifest";

    ::Quabb::MapManifest Manifest;

    ::Quabb::MapManifest& MapManifest() { return Manifest; }
};

} // namespace Quabb
