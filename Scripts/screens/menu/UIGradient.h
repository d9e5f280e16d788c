#pragma once

#include "Engine/core/Color.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/ui/VertexStream.h"

namespace Quabb {
class GradientColor;
}

namespace Quabb::UI {

// Colours its graphic with a linear two-colour gradient at an angle: at angle 0 from m_color2
// along the bottom edge of the rectangle to m_color1 along the top.
class UIGradient : public Engine::Behaviour, public Engine::MeshRewriter {
public:
    Engine::Color m_color1{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color m_color2{1.0f, 1.0f, 1.0f, 1.0f};
    // Degrees.
    float m_angle = 0.0f;
    bool m_ignoreRatio = true;

    UIGradient() = default;
    UIGradient(const UIGradient& other)
        : Engine::Behaviour(other), Engine::MeshRewriter(), m_color1(other.m_color1),
          m_color2(other.m_color2), m_angle(other.m_angle), m_ignoreRatio(other.m_ignoreRatio) {}

    void ModifyMesh(Engine::VertexStream& vh);
    void RewriteMesh(Engine::VertexStream& stream) override { ModifyMesh(stream); }
};

struct UIExtension {
    // Copies the two colours; the graphic is not asked to rebuild.
    static void ApplyGradient(const GradientColor& color, UIGradient& gradient);
};

} // namespace Quabb::UI
