/*
 * Shows and hides an interface element with a scale, slide, fall or fade, and reports when done. A
 * request stores its completion and starts a job whose callbacks come back through OnCallback:
 * pose ids go to ApplyPose with the progress, and the finish ids go to ShowFinished or
 * HideFinished. A request in the opposite direction turns the running job round instead of
 * starting a second. A disabled element skips the animation, and the force operations cancel the
 * job without running a completion.
 */
#include "ExternalShared/ui/herp/HerpElement.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/collections/math/MathfHelper.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/ui/OptimizedCanvasScaler.h"

#include <cmath>

namespace Vexo::UI {

using CallbackManagement::CallbackManager;

// The job calls back into this object, so it must not outlive it.
HerpElement::~HerpElement() { token.Cancel(); }

void HerpElement::RemapReferences(const Engine::CloneMap& map) {
    VexoBehaviour::RemapReferences(map);
    interactivityCheckCanvasGroup = map.Remap(interactivityCheckCanvasGroup.Get());
}

HerpElement::Completion HerpElement::Completion::For(CallbackManagement::ICallbackReceiver* receiver, int methodID) {
    Completion completion;
    completion.receiver = receiver;
    completion.methodID = methodID;
    // A receiver that is a component is also held by a reference that can tell when it is gone;
    // the raw pointer cannot.
    if (auto* component = dynamic_cast<Engine::Component*>(receiver)) {
        completion.receiverComponent = component;
        completion.receiverIsComponent = true;
    }
    return completion;
}

void HerpElement::Completion::Run() const {
    if (receiver != nullptr && (!receiverIsComponent || receiverComponent.Get() != nullptr))
        receiver->OnCallback(methodID, 0.0f);
    if (action) action();
}

// ---- requests

void HerpElement::show(std::function<void()> onFinish) {
    Completion completion;
    completion.action = std::move(onFinish);
    RequestShow(std::move(completion));
}

void HerpElement::show(CallbackManagement::ICallbackReceiver* receiver, int methodID) {
    RequestShow(Completion::For(receiver, methodID));
}

void HerpElement::show() { RequestShow(Completion{}); }

void HerpElement::hide(std::function<void()> onFinish) {
    Completion completion;
    completion.action = std::move(onFinish);
    RequestHide(std::move(completion));
}

void HerpElement::hide(CallbackManagement::ICallbackReceiver* receiver, int methodID) {
    RequestHide(Completion::For(receiver, methodID));
}

void HerpElement::hide() { RequestHide(Completion{}); }

void HerpElement::RequestShow(Completion completion) {
    // m_isVisible turns true when a show starts, so a second show during the animation reports at
    // once, while the first one's completion waits for the end.
    if (m_isVisible) {
        completion.Run();
        return;
    }
    if (!Enabled()) {
        // A disabled element cannot animate; it is shown at once and says so, so that a
        // caller counting completions is never left waiting.
        token.Cancel();
        isVisible(true);
        ApplyState(true);
        ApplyPose(currentAction(), 1.0f);
        completion.Run();
        return;
    }
    onShow = std::move(completion);
    StartShow();
}

void HerpElement::RequestHide(Completion completion) {
    if (!m_isVisible) {
        completion.Run();
        return;
    }
    if (!Enabled()) {
        // As for a show: a disabled element is hidden at once and reports it.
        token.Cancel();
        isVisible(false);
        ApplyPose(currentAction(), 0.0f);
        onHide = std::move(completion);
        HideFinished();
        return;
    }
    // Must be stored before StartHide, which finishes on the spot when the object is inactive and
    // then reads onHide.
    onHide = std::move(completion);
    StartHide();
}

void HerpElement::TakeSlideDistanceFromCanvas() {
    if (isReferenceResolutionValidated) return;
    // Set before the direction test, so the search is made at most once, on the first StartShow.
    isReferenceResolutionValidated = true;
    if (m_Direction != Direction::Up && m_Direction != Direction::Down) return;
    for (Engine::Transform* node = &GetTransform(); node != nullptr; node = node->Parent()) {
        if (node->Owner().GetComponent<OptimizedCanvasScaler>() == nullptr) continue;
        if (const Engine::RectangleTransform* rect = node->Owner().GetRectangleTransform())
            ReferenceResolution.y = rect->SizeDelta().y;
        // The nearest scaler ends the search, even if it has no rectangle to take a height from.
        return;
    }
}

void HerpElement::StartShow() {
    TakeSlideDistanceFromCanvas();
    isVisible(true);
    // A finished hide may have switched the object off or scaled it to zero, so this is undone
    // before the animation starts.
    ApplyState(true);
    if (token.IsRunning()) {
        // Turned round where the hide stands; the hide's completion is never reported.
        if (Duration > 0.0f) token.SetDelay(Duration);
        token.Reverse();
        // The running job still carries the finish id of the hide; without the new ids it would
        // end in HideFinished with the element shown.
        token.SetMethodIDs(currentAction(), MID_ON_SHOW_FINISHED);
    } else {
        token = CallbackManager::PeriodicCallbackPersistent(this, currentAction(), MID_ON_SHOW_FINISHED, Duration,
                                                            /*unscaled*/ true);
    }
    // Blocks input during the transition; ShowFinished allows it again.
    Group().SetInteractable(false);
}

void HerpElement::StartHide() {
    isVisible(false);
    // False too when just a parent is switched off.
    if (!cachedGameObject().ActiveInTree()) {
        // Nothing can animate: the hide finishes now.
        token.Cancel();
        HideFinished();
        return;
    }
    if (token.IsRunning()) {
        if (Duration > 0.0f) token.SetDelay(Duration);
        token.Reverse();
        token.SetMethodIDs(currentAction(), MID_ON_HIDE_FINISHED);
    } else {
        token = CallbackManager::PeriodicCallbackInversePersistent(this, currentAction(), MID_ON_HIDE_FINISHED,
                                                                   Duration, /*unscaled*/ true);
    }
    Group().SetInteractable(false);
}

// ---- immediate operations

void HerpElement::forceShow() {
    token.Cancel();
    isVisible(true);
    ApplyPose(currentAction(), 1.0f);
}

void HerpElement::forceHide() {
    token.Cancel();
    isVisible(false);
    ApplyPose(currentAction(), 0.0f);
}

void HerpElement::forceStop() { token.Cancel(); }

void HerpElement::Hide() {
    // Cancelled first, so that OnDisable finds no transition to finish and no completion runs.
    token.Cancel();
    cachedGameObject().SetActive(false);
}

void HerpElement::percentage(float value) {
    // Counts as visible from 1 on: a percentage of 0.9 shows most of the element but marks it
    // hidden.
    isVisible(value >= 1.0f);
    ApplyPose(currentAction(), value);
}

void HerpElement::SetNewDirection(Direction value) {
    m_Direction = value;
    // Drops the cached pose, which currentAction then works out from the new direction.
    m_currentAction = DEFAULT_ACTION;
}

bool HerpElement::isTransforming() const { return Owner().ActiveInTree() && token.IsRunning(); }

int HerpElement::currentAction() {
    // Worked out once and kept, so an Auto_ClosestEdge element leaves by the edge it came in from,
    // even if it has moved since.
    if (m_currentAction != DEFAULT_ACTION) return m_currentAction;
    switch (m_Direction) {
    case Direction::Scale: m_currentAction = MID_SCALE; break;
    case Direction::Up: m_currentAction = MID_UP_WITH_POSITION; break;
    case Direction::Down: m_currentAction = MID_DOWN_WITH_POSITION; break;
    case Direction::Left: m_currentAction = MID_LEFT_WITH_POSITION; break;
    case Direction::Right: m_currentAction = MID_RIGHT_WITH_POSITION; break;
    case Direction::Fall: m_currentAction = MID_FALL; break;
    case Direction::Fade: m_currentAction = MID_FADE; break;
    case Direction::Auto_ClosestEdge: {
        const Engine::Vector3 e = GetTransform().Position();
        // Without a canvas the element is measured against the world origin.
        const Engine::Surface* canvas = Engine::Surface::Enclosing(Owner());
        const Engine::Vector3 c = canvas ? canvas->GetTransform().Position() : Engine::Vector3{};
        // The larger offset decides. An element at (3, -5) from the centre is further off
        // vertically and below it, so it uses the lower edge; equal offsets go to the sides.
        if (std::fabs(e.y - c.y) > std::fabs(e.x - c.x))
            m_currentAction = e.y < c.y ? MID_DOWN_WITH_POSITION : MID_UP_WITH_POSITION;
        else
            m_currentAction = e.x < c.x ? MID_LEFT_WITH_POSITION : MID_RIGHT_WITH_POSITION;
        break;
    }
    default: m_currentAction = MID_SCALE; break;
    }
    return m_currentAction;
}

// ---- poses and state

Engine::InterfaceGroup& HerpElement::Group() {
    if (Engine::InterfaceGroup* group = interactivityCheckCanvasGroup.Get()) return *group;
    // Added on first need, so StartShow and StartHide can block input without a group having been
    // assigned.
    Engine::InterfaceGroup* group = cachedGameObject().AddComponent<Engine::InterfaceGroup>();
    interactivityCheckCanvasGroup = group;
    return *group;
}

void HerpElement::ApplyState(bool visible) {
    switch (HerpStateChangeAction) {
    case HerpStateChangeActionEnum::Active: cachedGameObject().SetActive(visible); break;
    case HerpStateChangeActionEnum::Scale:
        GetTransform().SetLocalScale(visible ? Engine::Vector3{1.0f, 1.0f, 1.0f} : Engine::Vector3{});
        break;
    case HerpStateChangeActionEnum::None: break;
    }
}

void HerpElement::ApplyPose(int pose, float p) {
    Engine::RectangleTransform* rect = cachedGameObject().GetRectangleTransform();
    switch (pose) {
    case MID_SCALE: GetTransform().SetLocalScale(VisibleScale * Vexo::Helpers::MathfHelper::Herp(0.0f, 1.0f, p, kOvershoot)); break;
    case MID_FALL: {
        const float s = Vexo::Helpers::MathfHelper::Herp(10.0f, 1.0f, p, kOvershoot);
        GetTransform().SetLocalScale({s, s, s});
        break;
    }
    case MID_RIGHT_WITH_POSITION:
    case MID_LEFT_WITH_POSITION:
    case MID_UP_WITH_POSITION:
    case MID_DOWN_WITH_POSITION: {
        // Slides move the anchored position, so without a rectangle transform they do nothing.
        if (rect == nullptr) break;
        const float from = pose == MID_RIGHT_WITH_POSITION || pose == MID_UP_WITH_POSITION ? 1.0f : -1.0f;
        const float t = Vexo::Helpers::MathfHelper::Herp(from, 0.0f, p, kOvershoot);
        const bool horizontal = pose == MID_RIGHT_WITH_POSITION || pose == MID_LEFT_WITH_POSITION;
        // t is the distance from the resting place in units of ReferenceResolution: for Right, a
        // VisiblePosition.x of 50 and a ReferenceResolution.x of 800, t = 1 gives 850 and t = 0
        // gives 50.
        rect->SetAnchoredPosition(horizontal ? Engine::Vector2{VisiblePosition.x + t * ReferenceResolution.x,
                                                               VisiblePosition.y}
                                             : Engine::Vector2{VisiblePosition.x,
                                                               VisiblePosition.y + t * ReferenceResolution.y});
        break;
    }
    case MID_FADE:
        if (Engine::InterfaceGroup* group = interactivityCheckCanvasGroup.Get()) group->SetAlpha(p);
        break;
    default: break;
    }
}

void HerpElement::ShowFinished() {
    // The job is over; switching the object off below must not finish it a second time.
    token.Cancel();
    // Copied, because the receiver may make a new request that overwrites onShow before the action
    // below has run.
    const Completion completion = onShow;
    if (completion.receiver != nullptr && (!completion.receiverIsComponent || completion.receiverComponent.Get()))
        completion.receiver->OnCallback(completion.methodID, 0.0f);
    if (Engine::InterfaceGroup* group = interactivityCheckCanvasGroup.Get()) group->SetInteractable(true);
    if (completion.action) completion.action();
}

void HerpElement::HideFinished() {
    // The job is over; switching the object off below must not finish it a second time.
    token.Cancel();
    const Completion completion = onHide;
    // The receiver is called before the state change below, the action after it.
    if (completion.receiver != nullptr && (!completion.receiverIsComponent || completion.receiverComponent.Get()))
        completion.receiver->OnCallback(completion.methodID, 0.0f);
    // Uses m_isVisible instead of false: if the receiver has just asked for a show, the element
    // must stay on.
    ApplyState(m_isVisible);
    if (Engine::InterfaceGroup* group = interactivityCheckCanvasGroup.Get()) group->SetInteractable(true);
    if (completion.action) completion.action();
}

void HerpElement::OnCallback(int methodID, float time) {
    // Set in OnDestroy; a late callback then ends the job without touching the element.
    if (callbackDisabled) {
        token.Cancel();
        return;
    }
    // Relies on the pose ids lying in one run from MID_SCALE to MID_FADE, with the finish ids
    // outside it.
    if (methodID >= MID_SCALE && methodID <= MID_FADE) {
        ApplyPose(methodID, time);
    } else if (methodID == MID_ON_SHOW_FINISHED) {
        ShowFinished();
    } else if (methodID == MID_ON_HIDE_FINISHED) {
        HideFinished();
    }
}

// ---- life cycle

void HerpElement::VexoAwake() {
    VexoBehaviour::VexoAwake();
    // A visibility that was already changed is kept; State is just the starting value.
    if (visibilityChanged) return;
    m_isVisible = State;
    ApplyState(m_isVisible);
}

void HerpElement::OnDisable() {
    // A transition cut off by switching the element off ends where it was going, and its
    // completion runs now.
    token.ForceFinish();
    token.Cancel();
    VexoBehaviour::OnDisable();
}

void HerpElement::OnDestroy() {
    // Set before the base class tears down, so callbacks that this causes are dropped.
    callbackDisabled = true;
    VexoBehaviour::OnDestroy();
}

} // namespace Vexo::UI
