/*
 * Turns the shared offset into a position relative to the place held when the component was
 * enabled. Since the offset is absolute, each call replaces the earlier displacement instead of
 * adding to it.
 */
#include "ExternalShared/ui/parallax/ParallaxMoverFollower.h"

#include "Engine/objects/Transform.h"
#include "ExternalShared/ui/parallax/ParallaxMover.h"

void ParallaxMoverFollower::OnEnable() {
    StopListening();
    Engine::Ref<ParallaxMoverFollower> self(this);
    listener = ParallaxMover::OnMove().Add([self](Engine::Vector2 position) {
        if (ParallaxMoverFollower* follower = self.Get()) follower->OnMove(position);
    });
    cachedPosition = GetTransform().Position();
    startPosition = {cachedPosition.x, cachedPosition.y};
}

void ParallaxMoverFollower::OnDisable() { StopListening(); }
void ParallaxMoverFollower::OnDestroy() { StopListening(); }

void ParallaxMoverFollower::StopListening() {
    if (listener != 0) ParallaxMover::OnMove().Remove(listener);
    listener = 0;
}

void ParallaxMoverFollower::OnMove(Engine::Vector2 position) {
    if (distanceX == 0.0f) return;
    // From here x and y hold only the scaled offset, while z keeps its value from enable. With
    // start x 3, distanceX 10 and offset 0.4, the object lands at x 7.
    cachedPosition.x = position.x * distanceX;
    cachedPosition.y = position.y * distanceY;
    GetTransform().SetPosition(
        {cachedPosition.x + startPosition.x, cachedPosition.y + startPosition.y, cachedPosition.z});
}
