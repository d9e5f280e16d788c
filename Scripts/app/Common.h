#pragma once

#include "ExternalShared/collections/BufferedList.h"
#include "Scripts/platforms/PlatformTypes.h"
#include "Scripts/player/PlayerForms.h"

namespace Quabb {

// Shared scratch lists, so no list is made per event. A result stays valid only until the next
// use of the same buffer; a listener that keeps a list it was passed copies it.
class Common {
public:
    static BufferedList<PlatformTypes>& PlatformsBuffer();
    static BufferedList<PlayerForms>& FormsBuffer();
    // Refills FormsBuffer with `from` and returns it. `from` may be FormsBuffer itself.
    static BufferedList<PlayerForms>& Copy(const BufferedList<PlayerForms>& from);
    static void AssertInitialized(bool /*initialized*/, const void* /*object*/) {}
};

// The physics layer of platform surfaces.
struct Layers {
    static constexpr int PLATFORM_LAYER = 9;
    static constexpr int PLATFORM_LAYERMASK = 1 << PLATFORM_LAYER;
};

} // namespace Quabb
