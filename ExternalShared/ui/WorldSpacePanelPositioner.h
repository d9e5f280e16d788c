#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/objects/Behaviour.h"

namespace Vexo::UI {

// Places a world-space panel in front of its canvas's camera, sized to fill the view there.
class WorldSpacePanelPositioner : public Engine::Behaviour {
public:
    static constexpr float kLogBase = 2.0f;

    WorldSpacePanelPositioner() = default;
    WorldSpacePanelPositioner(const WorldSpacePanelPositioner&) = default;

    Engine::Vector2 m_ReferenceResolution{800.0f, 600.0f};
    float m_MatchWidthOrHeight = 0.0f;
    float PlaneDistance = 1.0f;

    void Handle();

protected:
    // Widens the panel to the screen's shape.
    void OnEnable() override;
};

} // namespace Vexo::UI
