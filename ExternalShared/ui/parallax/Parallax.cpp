/*
 * Adds each camera movement, scaled per axis, to a position cached on enable and writes the sum to
 * the transform. The subscription lasts from enable to disable or destroy, and a listener id of 0
 * means there is none.
 */
#include "ExternalShared/ui/parallax/Parallax.h"

#include "Engine/objects/Transform.h"
#include "ExternalShared/ui/parallax/ParallaxCamera.h"

void Parallax::OnEnable() {
    // Dropping an earlier subscription first keeps the layer from being moved twice per frame.
    StopListening();
    // By handle: a layer destroyed by another listener of the same frame is skipped.
    Engine::Ref<Parallax> self(this);
    listener = ParallaxCamera::OnMove().Add([self](Engine::Vector2 delta) {
        if (Parallax* layer = self.Get()) layer->OnMove(delta);
    });
    cachedPosition = GetTransform().Position();
}

void Parallax::OnDisable() { StopListening(); }
void Parallax::OnDestroy() { StopListening(); }

void Parallax::StopListening() {
    if (listener != 0) ParallaxCamera::OnMove().Remove(listener);
    listener = 0;
}

void Parallax::OnMove(Engine::Vector2 delta) {
    if (distanceX == 0.0f) return;
    cachedPosition.x += delta.x * distanceX;
    cachedPosition.y += delta.y * distanceY;
    GetTransform().SetPosition(cachedPosition);
}
