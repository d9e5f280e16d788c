/*
 * Animates a button's scale through one blend value, 0 at rest and 1 when grown. ApplyState only
 * picks the direction; Update moves the blend each frame, so a release halfway shrinks from the
 * size reached.
 */
#include "ExternalShared/ui/widgets/PopUpButton.h"

#include "Engine/core/Math.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"

#include <algorithm>

namespace Vexo::UI {

void PopUpButton::Awake() {
    originalScale = GetTransform().LocalScale();
    targetSize = originalScale * kGrowth;
    awake_ = true;
    Engine::PushButton::Awake();
}

void PopUpButton::ApplyState() {
    // Before Awake has read the object's scale, an animation would write the default end scales
    // over it.
    if (!awake_ || !Owner().ActiveInTree()) return;
    currentCoroutine = State() == Engine::ControlState::Pressed ? Routine::Pop : Routine::Normal;
}

void PopUpButton::Update() {
    if (currentCoroutine == Routine::None) return;
    // A step is at least 0.2, so the blend goes 0.2, 0.4 and so on up to 1, and the following
    // update sets the exact end scale and stops.
    const float step = std::max(0.2f, Engine::Time::UnscaledDeltaTime());
    Engine::Vector3 scale = GetTransform().LocalScale();
    if (currentCoroutine == Routine::Pop) {
        if (m_Scale >= 1.0f) {
            m_Scale = 1.0f;
            GetTransform().SetLocalScale(targetSize);
            currentCoroutine = Routine::None;
            return;
        }
        m_Scale += step;
    } else {
        if (m_Scale <= 0.0f) {
            m_Scale = 0.0f;
            GetTransform().SetLocalScale(originalScale);
            currentCoroutine = Routine::None;
            return;
        }
        m_Scale -= step;
    }
    // The blend can overshoot: 0.8 plus a slow frame's 0.5 gives 1.3, drawn as 1.
    const float t = std::clamp(m_Scale.Value(), 0.0f, 1.0f);
    scale.x = originalScale.x + (targetSize.x - originalScale.x) * t;
    scale.y = originalScale.y + (targetSize.y - originalScale.y) * t;
    GetTransform().SetLocalScale(scale);
}

} // namespace Vexo::UI
