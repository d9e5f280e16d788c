#pragma once

#include "Engine/core/Color.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/ui/VertexStream.h"

namespace Quabb::UI {

// Colours its graphic with a linear two-colour gradient at an angle, each time the graphic
// builds its mesh: `m_color2` at the start of the axis, `m_color1` at its end (bottom to top
// at angle 0).
class UIGradient : public Engine::Behaviour, public Engine::MeshRewriter {
public:
    Engine::Color m_color1 = Engine::Color::White();
    Engine::Color m_color2 = Engine::Color::White();
    float m_angle = 0.0f;
    bool m_ignoreRatio = true;

    UIGradient() = default;
    UIGradient(const UIGradient&) = default;

    void RewriteMesh(Engine::VertexStream& stream) override;
    // Asks the graphic on the same object to build its mesh again.
    void Refresh();
};

} // namespace Quabb::UI
