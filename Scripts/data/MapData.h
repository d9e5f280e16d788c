#pragma once

#include "Engine/core/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quabb {

// One platform of a map: where its origin stands, which terrain template it is built from and
// how many middle pieces it has. Keys a, b, c.
struct MapObject {
    Engine::Vector2 Position;
    std::uint8_t ID = 0;
    std::uint8_t Size = 0;
};

// One story map in engine JSON: the platforms in running order (a), id (b), content version
// (c), the version text of the build that made it (d), the two- and three-star thresholds in
// percent (e, f) and the index of each phase's last platform (g). Missing keys keep these
// defaults.
struct MapData {
    std::vector<MapObject> Objects;
    int MapID = 0;
    int MapVersion = 0;
    std::string GameVersion;
    int Start2Score = 0;
    int Start3Score = 0;
    std::vector<int> Phases;

    // No platforms, version 0, this build's version text.
    static std::shared_ptr<MapData> CreateNew();
};

} // namespace Quabb
