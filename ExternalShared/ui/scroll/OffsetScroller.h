#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Drawer.h"

#include <string>

namespace Vexo::UI {

// Scrolls a texture of a renderer's material: the offset moves at `speed` per second of
// scaled time and wraps into -1..1.
class OffsetScroller : public Engine::Behaviour {
public:
    OffsetScroller() = default;
    OffsetScroller(const OffsetScroller&) = default;

    Engine::Vector2 offset{};
    Engine::Vector2 speed{};
    std::string textureName = "_MainTex";
    Engine::Ref<Engine::Drawer> TextureRenderer;
    bool UseSharedMaterial = false;

    // One step of `seconds` (the frame's scaled time).
    void Advance(float seconds);

protected:
    void Update() override;
};

} // namespace Vexo::UI
