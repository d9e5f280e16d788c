/*
 * Works out a platform's walkable ends and collision mask again each time its size is set.
 */
#include "Scripts/core/Platform.h"

#include "Engine/objects/Transform.h"
#include "Scripts/core/PlatformData.h"

namespace Quabb {

void Platform::Size(int value) {
    _Size = value;
    ResizePlatform();
}

void Platform::ResizePlatform() {
    const Engine::Vector3 origin = cachedTransform().Position();
    StartOfPlatform = origin;
    // With size 4 and the origin at x = 10, the end lies at 10 + 6 = 16.
    EndOfPlatform = Engine::Vector3(origin.x + PlainLength(_Size), origin.y, origin.z);
    CollisionMask = Loader<PlatformData>::Instance()->MaskOf(PlatformType);
}

} // namespace Quabb
