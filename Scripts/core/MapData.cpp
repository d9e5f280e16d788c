/*
 * Makes a map record stamped with the app version, its other fields left at their defaults.
 */
#include "Scripts/core/MapData.h"

#include "Scripts/core/ComponentSettings.h"

namespace Quabb {

std::shared_ptr<MapData> MapData::CreateNew() {
    auto map = std::make_shared<MapData>();
    map->GameVersion = ComponentSettings::AppVersion;
    return map;
}

} // namespace Quabb
