/*
 * Tints a graphic's vertices by their place along a gradient axis. ModifyMesh turns the angle and
 * the rectangle into a linear function of x and y, evaluates it at each vertex and multiplies the
 * blended colour into the one already there. ApplyGradient only stores new colours, which show
 * once the mesh is next rewritten.
 */
#include "Scripts/screens/menu/UIGradient.h"

#include "Engine/core/Color32.h"
#include "Engine/core/Math.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Scripts/effects/GradientColor.h"

#include <algorithm>
#include <cmath>

namespace Quabb::UI {

void UIGradient::ModifyMesh(Engine::VertexStream& vh) {
    if (!Enabled() || !Owner().ActiveInTree()) return;
    const Engine::RectangleTransform* rect = Owner().GetRectangleTransform();
    if (rect == nullptr) return;
    const Engine::Rect r = rect->GetRect();
    // Width and height are divisors below.
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const float a = m_angle * 0.017453292f;
    float dx = std::cos(a);
    float dy = std::sin(a);
    if (!m_ignoreRatio) {
        // At 45 degrees on a 200 by 100 rectangle dx drops to about 0.35, and normalising gives
        // roughly (0.45, 0.89).
        dx = dx * r.height / r.width;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f) {
            dx /= length;
            dy /= length;
        }
    }
    const float ax = r.x / r.width + 0.5f;
    const float ay = r.y / r.height + 0.5f;
    const float m10 = dy / r.width;
    const float m11 = dx / r.height;
    // With angle 0, height 100 and r.y at -50, m11 is 0.01 and m12 is 0.5, so v is 0 at y = -50
    // and 1 at y = 50.
    const float m12 = -(ax * dy + ay * dx - 0.5f);
    for (Engine::UiVertex& vertex : vh.Vertices()) {
        // The clamp matters at slanted angles: at 45 degrees with the ratio ignored, the top right
        // corner of a centred rectangle reaches 1.21.
        const float v = std::clamp(m10 * vertex.position.x + m11 * vertex.position.y + m12, 0.0f, 1.0f);
        const Engine::Color tint{
            m_color2.r + (m_color1.r - m_color2.r) * v, m_color2.g + (m_color1.g - m_color2.g) * v,
            m_color2.b + (m_color1.b - m_color2.b) * v, m_color2.a + (m_color1.a - m_color2.a) * v};
        const Engine::Color32 c = vertex.color;
        vertex.color = Engine::Color32{static_cast<std::uint8_t>(std::lround(c.r * tint.r)),
                                       static_cast<std::uint8_t>(std::lround(c.g * tint.g)),
                                       static_cast<std::uint8_t>(std::lround(c.b * tint.b)),
                                       static_cast<std::uint8_t>(std::lround(c.a * tint.a))};
    }
}

void UIExtension::ApplyGradient(const GradientColor& color, UIGradient& gradient) {
    gradient.m_color1 = color.StartColor;
    gradient.m_color2 = color.EndColor;
}

} // namespace Quabb::UI
