#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/Surface.h"

namespace Vexo::UI {

// Sets its surface's scale factor from the screen size and a reference resolution, once, when
// it is enabled (no per-frame work: a later screen change waits for the next enable). Values
// reach the surface only when they differ from the ones last written.
class OptimizedCanvasScaler : public Engine::Behaviour {
public:
    static constexpr float kLogBase = 2.0f;

    OptimizedCanvasScaler() = default;
    OptimizedCanvasScaler(const OptimizedCanvasScaler&) = default;

    float referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void setReferencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
    Engine::Vector2 referenceResolution() const { return m_ReferenceResolution; }
    // A component closer to zero than 0.00001 becomes 0.00001 with its sign (0 becomes +0.00001).
    void setReferenceResolution(Engine::Vector2 value);
    float matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void setMatchWidthOrHeight(float value) { m_MatchWidthOrHeight = value; }
    float dynamicPixelsPerUnit() const { return m_DynamicPixelsPerUnit; }
    void setDynamicPixelsPerUnit(float value) { m_DynamicPixelsPerUnit = value; }

    void Handle();
    void SetScaleFactor(float scaleFactor);
    void SetReferencePixelsPerUnit(float referencePixelsPerUnit);

    // 2 ^ lerp(log2(screen / reference) per axis, match clamped to 0..1).
    static float ScaleFor(Engine::Vector2 screen, Engine::Vector2 reference, float match);

protected:
    void OnEnable() override;

private:
    float m_ReferencePixelsPerUnit = 100.0f;
    Engine::Vector2 m_ReferenceResolution{1366.0f, 768.0f};
    float m_MatchWidthOrHeight = 0.0f;
    float m_DynamicPixelsPerUnit = 1.0f;
    Engine::Ref<Engine::Surface> m_Canvas;
    float m_PrevScaleFactor = 1.0f;
    float m_PrevReferencePixelsPerUnit = 100.0f;
};

} // namespace Vexo::UI
