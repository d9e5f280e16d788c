/*
 * Reads the touches on each run of an update job and turns them into pointer events on the
 * EventQueue. Enabling starts the job, whose callback goes through CBUpdate to ProcessInput unless
 * the static pause flag is set. Key events are apart from this path and are raised only when
 * GetKeysDown is called.
 */
#include "Scripts/player/InputController.h"

#include "Engine/ui/EventRouter.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/ui/input/SharedEventSystem.h"
#include "Scripts/events/EventQueue.h"

namespace Quabb {

using CallbackManagement::CallbackManager;

InputController::~InputController() { CBUpdateToken.Cancel(); }

void InputController::OnEnable() {
    Initialized = true;
    // Unscaled, so touches are still read when game time is slowed or stopped.
    CBUpdateToken = CallbackManager::OnUpdatePersistent(this, MID_CBUPDATE, /*unscaled*/ true);
}

void InputController::OnDisable() { CBUpdateToken.Cancel(); }

void InputController::OnDestroy() { callbackDisabled = true; }

void InputController::OnCallback(int, float) {
    // OnDestroy only sets the flag; a callback that still arrives afterwards cancels its own job
    // and reads no input.
    if (callbackDisabled) {
        CBUpdateToken.Cancel();
        return;
    }
    CBUpdate();
}

void InputController::CBUpdate() {
    if (!isPaused) ProcessInput();
}

void InputController::ProcessInput() {
    // The shared event system goes first once it is initialized. With no router at all, every
    // touch counts as outside the interface.
    Engine::EventRouter* router =
        Vexo::UI::SharedEventSystem::Initialized() ? Vexo::UI::SharedEventSystem::current() : Engine::EventRouter::Current();
    for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
        // isGUIHit has 11 slots, so indices 0 to 10 are served and further touches raise no
        // events.
        if (i >= MAX_TOUCH_SIZE) break;
        const Engine::Touch touch = Engine::Input::GetTouch(i);
        // Asked by finger id, the id the interface keeps its pointers under: a touch index
        // shifts when an earlier finger lifts.
        isGUIHit[static_cast<std::size_t>(i)] = router != nullptr && router->IsPointerOverObject(touch.fingerId);
        const Engine::Vector3 position{touch.position.x, touch.position.y, 0.0f};
        switch (touch.phase) {
        case Engine::TouchPhase::Pressed:
            EventQueue::NotifyOnPointerPress(i, isGUIHit[static_cast<std::size_t>(i)], position);
            break;
        case Engine::TouchPhase::Moving:
            EventQueue::NotifyOnPointerMove(i, isGUIHit[static_cast<std::size_t>(i)], position);
            break;
        // A cancelled touch is reported as a release too, so a listener that saw the press also
        // sees its end.
        case Engine::TouchPhase::Released:
        case Engine::TouchPhase::Cancelled:
            EventQueue::NotifyOnPointerRelease(i, position);
            break;
        default: break;
        }
    }
}

// The comma expression registers the reset during static initialization and then yields true; the
// constant exists for that side effect.
const bool InputController::restoresWithEachHost =
    (FrameworkStatics::AddReset(&InputController::RestoreStartValues), true);

void InputController::RestoreStartValues() { isPaused = false; }

std::optional<Engine::Key> InputController::GetKeysDown() {
    for (const Engine::Key key : keyCodes) {
        if (Engine::Input::KeyWentDown(key)) EventQueue::NotifyOnKeyDown(key);
    }
    return std::nullopt;
}

} // namespace Quabb
