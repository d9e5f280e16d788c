/*
 * Works out a root canvas's scale from the screen and the reference resolution and hands it to the
 * surface. OnEnable finds the surface on its own object and runs Handle, which chooses by surface
 * mode and writes through two setters that remember the last value. ScaleFor uses no instance
 * state, so the world-space components share the same formula. Changing a setting does nothing to
 * the surface until Handle runs again.
 */
#include "ExternalShared/ui/OptimizedCanvasScaler.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Drawing.h"

#include <algorithm>
#include <cmath>

namespace Vexo::UI {

namespace {
// Reference components are divisors in ScaleFor, so an exact zero must not get through.
float AwayFromZero(float v) {
    if (std::fabs(v) >= 0.00001f) return v;
    return v < 0.0f ? -0.00001f : 0.00001f;
}
} // namespace

void OptimizedCanvasScaler::setReferenceResolution(Engine::Vector2 value) {
    m_ReferenceResolution = {AwayFromZero(value.x), AwayFromZero(value.y)};
}

float OptimizedCanvasScaler::ScaleFor(Engine::Vector2 screen, Engine::Vector2 reference, float match) {
    const float t = std::clamp(match, 0.0f, 1.0f);
    // Blending the logarithms treats doubling and halving as equal and opposite. A screen twice as
    // wide and half as high as the reference gives 1 and -1; a match of 0.5 yields 0, so the scale
    // is 1, where averaging the ratios would give 1.25.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::pow(kLogBase, logWidth + (logHeight - logWidth) * t);
}

void OptimizedCanvasScaler::OnEnable() {
    m_Canvas = Owner().GetComponent<Engine::Surface>();
    Handle();
}

void OptimizedCanvasScaler::Handle() {
    Engine::Surface* canvas = m_Canvas.Get();
    // A nested canvas is left alone; only a root one gets a scale from here.
    if (canvas == nullptr || !canvas->IsRoot()) return;
    if (canvas->Mode() == Engine::SurfaceMode::WorldSpace) {
        // In world space the screen size plays no part.
        SetScaleFactor(m_DynamicPixelsPerUnit);
        SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
        return;
    }
    // One display: its screen is the canvas's screen whatever display number is set.
    const Engine::Drawing& drawing = GetHost().Draw();
    const Engine::Vector2 screen{static_cast<float>(drawing.ScreenWidth()),
                                 static_cast<float>(drawing.ScreenHeight())};
    SetScaleFactor(ScaleFor(screen, m_ReferenceResolution, m_MatchWidthOrHeight));
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void OptimizedCanvasScaler::SetScaleFactor(float scaleFactor) {
    // The remembered value starts at 1, so a first result of exactly 1 is not written.
    if (scaleFactor == m_PrevScaleFactor) return;
    if (Engine::Surface* canvas = m_Canvas.Get()) canvas->SetScaleFactor(scaleFactor);
    m_PrevScaleFactor = scaleFactor;
}

void OptimizedCanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit) {
    if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit) return;
    if (Engine::Surface* canvas = m_Canvas.Get()) canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
    m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
}

} // namespace Vexo::UI
