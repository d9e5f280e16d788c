/*
 * Tints a graphic's vertices while its mesh is being built: each is projected onto the gradient's
 * axis and its colour multiplied by the blend found there. New colours show after the next
 * rebuild, which Refresh requests.
 */
#include "Scripts/screens/UIGradient.h"

#include "Engine/core/Math.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/Visual.h"
#include "Scripts/screens/UIGradientUtils.h"

#include <cmath>

namespace Quabb::UI {

namespace {
// Clamped before the cast, since a factor above 1 could exceed a byte.
uint8_t Times(uint8_t channel, float factor) {
    return static_cast<uint8_t>(
        Engine::Math::Clamp(std::round(static_cast<float>(channel) * factor), 0.0f, 255.0f));
}
} // namespace

void UIGradient::RewriteMesh(Engine::VertexStream& stream) {
    if (!Enabled() || !Owner().ActiveInTree()) return;
    const Engine::RectangleTransform* transform = Owner().GetRectangleTransform();
    if (transform == nullptr) return;
    const Engine::Rect rect = transform->GetRect();
    // An empty rectangle is skipped because the matrix divides by its width and height.
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    Engine::Vector2 dir = UIGradientUtils::RotationDir(m_angle);
    if (!m_ignoreRatio) dir = UIGradientUtils::CompensateAspectRatio(rect, dir);
    const UIGradientUtils::Matrix2x3 matrix = UIGradientUtils::LocalPositionMatrix(rect, dir);
    for (Engine::UiVertex& vertex : stream.Vertices()) {
        const Engine::Vector2 local = matrix * Engine::Vector2{vertex.position.x, vertex.position.y};
        // At angle 0 local.y is 0 on the bottom edge, which gives m_color2, and 1 on the top.
        const Engine::Color tint = Engine::Color::Lerp(m_color2, m_color1, local.y);
        vertex.color = {Times(vertex.color.r, tint.r), Times(vertex.color.g, tint.g),
                        Times(vertex.color.b, tint.b), Times(vertex.color.a, tint.a)};
    }
}

void UIGradient::Refresh() {
    if (Engine::Visual* graphic = GetComponent<Engine::Visual>()) graphic->SetVerticesDirty();
}

} // namespace Quabb::UI
