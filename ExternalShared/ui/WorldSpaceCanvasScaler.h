#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/objects/Behaviour.h"

namespace Vexo::UI {

// Sizes a world-space panel to its reference resolution and scales it by the screen's size
// against that resolution, when enabled.
class WorldSpaceCanvasScaler : public Engine::Behaviour {
public:
    static constexpr float kLogBase = 2.0f;

    WorldSpaceCanvasScaler() = default;
    WorldSpaceCanvasScaler(const WorldSpaceCanvasScaler&) = default;

    // Kept and settable; the scaling does not read it.
    float scaleFactor = 1.0f;
    Engine::Vector2 m_ReferenceResolution{800.0f, 600.0f};
    float m_MatchWidthOrHeight = 0.0f;

    virtual void HandleScaleWithScreenSize();

protected:
    void OnEnable() override { HandleScaleWithScreenSize(); }
};

} // namespace Vexo::UI
