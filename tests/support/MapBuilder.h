#pragma once

// Story maps built in code: a start platform, platforms of the given kinds and a finish, each
// walkable over 3 units, with a fixed gap between them.

#include "Engine/objects/Lifetime.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/MapData.h"
#include "Scripts/platforms/Platform.h"
#include "Scripts/platforms/PlatformTypes.h"
#include "Scripts/pictures/TerrainTemplates.h"

#include <memory>
#include <vector>

namespace GameTests {

struct MapShape {
    std::vector<Quabb::PlatformTypes> kinds;
    std::vector<int> phases;
    float gap = 2.0f;
    int star2 = 60;
    int star3 = 85;
};

// Platform i stands at x = i * (3 + gap), 3 units long (one middle piece).
inline std::shared_ptr<Quabb::MapData> MapOf(const MapShape& shape) {
    auto map = std::make_shared<Quabb::MapData>();
    map->Start2Score = shape.star2;
    map->Start3Score = shape.star3;
    map->Phases = shape.phases;
    auto add = [&](std::uint8_t id) {
        Quabb::MapObject object;
        object.ID = id;
        object.Size = 1;
        object.Position = Engine::Vector2(static_cast<float>(map->Objects.size()) * (3.0f + shape.gap), 0.0f);
        map->Objects.push_back(object);
    };
    add(Quabb::TerrainTemplates::StartID);
    for (Quabb::PlatformTypes kind : shape.kinds)
        add(Quabb::TerrainTemplates::IdOf(kind));
    add(Quabb::TerrainTemplates::FinishID);
    return map;
}

// Destroys the platforms of the map before, then loads `map` in their place.
inline bool LoadFresh(std::shared_ptr<Quabb::MapData> map) {
    auto& list = Quabb::MapController::PlatformList();
    for (int i = 0; i < list.Length; ++i)
        if (Quabb::Platform* platform = list.Buffer[i].Get()) Engine::DestroyNow(&platform->Owner());
    list.Clear();
    return Quabb::MapController::LoadMap(std::move(map));
}
inline bool LoadFresh(const MapShape& shape) { return LoadFresh(MapOf(shape)); }

} // namespace GameTests
