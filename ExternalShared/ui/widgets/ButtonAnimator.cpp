/*
 * Runs a button's scale animation as per-frame callbacks. Selecting or deselecting calls Start,
 * which registers one kind of step; OnCallback then runs that step until it reaches its end and
 * either starts the pulse or cancels. The steps share m_Scale, where 0 is the original size and 1
 * the grown one, so a change of direction continues from the current size.
 */
#include "ExternalShared/ui/widgets/ButtonAnimator.h"

#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/ui/EventRouter.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/ui/widgets/ButtonGroup.h"
#include "ExternalShared/ui/widgets/UIExtension.h"

#include <algorithm>
#include <cmath>

namespace Vexo::UI {

using CallbackManagement::CallbackManager;

// The callback was registered with this object, so it must not outlive it.
ButtonAnimator::~ButtonAnimator() { token.Cancel(); }

void ButtonAnimator::Awake() {
    originalScale = GetTransform().LocalScale();
    targetSize = originalScale * kGrowth;
    currentScale = originalScale;
}

void ButtonAnimator::OnEnable() {
    m_GroupsAllowInteraction = UIExtension::IsCanvasGroupInteractable(GetTransform());
    Engine::EventRouter* router = Engine::EventRouter::Current();
    // For a button already selected, the selection is dropped and made again. ScaleUp is called
    // directly and, unlike in OnSelect, does not depend on SelectAllowed.
    if (router != nullptr && router->Selected() == &Owner()) {
        router->SetSelected(nullptr);
        router->SetSelected(&Owner());
        ScaleUp();
    } else {
        ScaleDown();
    }
}

// m_Scale is kept, so the animation started by the next OnEnable goes on from there.
void ButtonAnimator::OnDisable() { token.Cancel(); }

void ButtonAnimator::OnDestroy() { callbackDisabled = true; }

void ButtonAnimator::PlayClick() {
    if (m_currentAudion && m_currentAudion.IsPlaying()) return;
    m_currentAudion = AudioManager::PlayButtonSound();
}

bool ButtonAnimator::SelectAllowed() const {
    if (!m_GroupsAllowInteraction) return false;
    const Engine::PushButton* button = Owner().GetComponent<Engine::PushButton>();
    return button == nullptr || button->IsInteractable();
}

void ButtonAnimator::OnSelect() {
    if (!SelectAllowed()) return;
    ScaleUp();
    // Tells the nearest group above, so its current button follows a selection made elsewhere.
    for (Engine::Transform* node = &GetTransform(); node != nullptr; node = node->Parent()) {
        if (ButtonGroup* group = node->Owner().GetComponent<ButtonGroup>()) {
            group->Select(&Owner());
            break;
        }
    }
}

// Does not ask whether the button itself is interactable, so one disabled while selected still
// shrinks.
void ButtonAnimator::OnDeselect() {
    if (m_GroupsAllowInteraction) ScaleDown();
}

// Clears the selection first, then lets the last used group select its current button again.
void ButtonAnimator::OnPointerExit(Engine::PointerData&) {
    if (!SelectAllowed()) return;
    if (Engine::EventRouter* router = Engine::EventRouter::Current()) router->SetSelected(nullptr);
    ButtonGroup::SetActiveLast();
}

void ButtonAnimator::OnGroupsChanged() {
    m_GroupsAllowInteraction = UIExtension::IsCanvasGroupInteractable(GetTransform());
}

void ButtonAnimator::ScaleUp() { Start(MID_SCALE_UP); }

void ButtonAnimator::ScaleDown() { Start(MID_SCALE_DOWN); }

// The old callback is cancelled before a new one is made, so two steps never fight over m_Scale.
// An owner inactive in the tree gets none.
void ButtonAnimator::Start(int methodID) {
    token.Cancel();
    if (!Owner().ActiveInTree()) return;
    token = CallbackManager::OnUpdate(this, methodID, /*unscaled*/ true);
}

void ButtonAnimator::Apply() {
    currentScale = originalScale + (targetSize - originalScale) * m_Scale;
    GetTransform().SetLocalScale(currentScale);
}

void ButtonAnimator::StepUp() {
    if (m_Scale < 1.0f) {
        // Growth takes about 0.1 seconds. The cap keeps a slow frame from jumping: 0.05 seconds
        // would add 0.5 but adds 0.2.
        m_Scale += std::min(0.2f, CallbackManager::unscaledDeltaTime() * 10.0f);
        if (m_Scale < 1.0f) {
            Apply();
            return;
        }
    }
    // Also brings a pulse value above 1, such as 1.2, back to exactly 1.
    m_Scale = 1.0f;
    Apply();
    Start(MID_PULSING);
}

void ButtonAnimator::StepDown() {
    if (m_Scale > 0.0f) {
        m_Scale -= std::min(0.2f, CallbackManager::unscaledDeltaTime() * 10.0f);
        if (m_Scale > 0.0f) {
            Apply();
            return;
        }
    }
    m_Scale = 0.0f;
    Apply();
    if (PulsingOnNormal) {
        Start(MID_PULSING);
    } else {
        token.Cancel();
    }
}

// m_Scale swings between 0.8 and 1.2, which is 1.04 to 1.06 times the original size, about every
// 0.63 seconds.
void ButtonAnimator::StepPulse() {
    m_Scale = 1.0f + 0.2f * std::sin(10.0f * Engine::Time::RealTime());
    Apply();
}

void ButtonAnimator::OnCallback(int methodID, float) {
    // A callback that still arrives after OnDestroy ends itself here.
    if (callbackDisabled) {
        token.Cancel();
        return;
    }
    switch (methodID) {
    case MID_SCALE_DOWN: StepDown(); break;
    case MID_PULSING: StepPulse(); break;
    case MID_SCALE_UP: StepUp(); break;
    default: break;
    }
}

} // namespace Vexo::UI
