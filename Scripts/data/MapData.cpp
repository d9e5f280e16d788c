/*
 * Builds a default map and stamps it with the running build's version text.
 */
#include "Scripts/data/MapData.h"

#include "Scripts/app/ComponentSettings.h"

namespace Quabb {

std::shared_ptr<MapData> MapData::CreateNew() {
    auto map = std::make_shared<MapData>();
    map->GameVersion = ComponentSettings::AppVersion;
    return map;
}

} // namespace Quabb
