#pragma once

#include "Scripts/platforms/PlatformTypes.h"

#include <cstdint>
#include <string_view>

namespace Engine {
class SceneObject;
}

namespace Quabb {

// The terrain templates a map's platform ids index: the start and finish platforms, then one
// template per platform kind. A template registered under its path is instantiated; until the
// platform pieces exist, a plain platform object of the right kind stands in.
class TerrainTemplates {
public:
    static constexpr std::uint8_t StartID = 0;
    static constexpr std::uint8_t FinishID = 1;

    struct Entry {
        std::string_view path;
        PlatformTypes kind;
    };

    static int Count();
    static bool IsValid(int id) { return id >= 0 && id < Count(); }
    // The entry of a valid id.
    static const Entry& Get(int id);
    // The template id of a kind's ordinary platform.
    static std::uint8_t IdOf(PlatformTypes kind);

    // A new scene object for template `id` (which must be valid), at the origin.
    static Engine::SceneObject* Create(int id);
};

} // namespace Quabb
