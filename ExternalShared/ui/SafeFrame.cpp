/*
 * Adjusts the main camera to the screen's aspect, once at wake-up and again when the screen size
 * changes. Awake frames, stores the size and, if OnUpdateCheck is set, subscribes to updates;
 * OnCallback then compares sizes and calls Frame only on a difference. The token ties the
 * subscription to this object, and disabling or destroying it cancels that.
 */
#include "ExternalShared/ui/SafeFrame.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Drawing.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

namespace Vexo::UI {

// The subscription was made with this object as receiver, so it must not outlive it.
SafeFrame::~SafeFrame() { OnUpdateToken.Cancel(); }

void SafeFrame::Awake() {
    Frame();
    const Engine::Drawing& drawing = GetHost().Draw();
    lastWidth = drawing.ScreenWidth();
    lastHeight = drawing.ScreenHeight();
    if (OnUpdateCheck)
        OnUpdateToken = CallbackManagement::CallbackManager::OnUpdate(this, MID_ON_UPDATE, true, false);
}

void SafeFrame::OnDisable() { OnUpdateToken.Cancel(); }

// A callback arriving after this finds the flag, cancels the token and touches nothing else.
void SafeFrame::OnDestroy() { callbackDisabled = true; }

void SafeFrame::Frame() {
    Engine::Camera* main = Engine::Camera::Main();
    if (main == nullptr) return;
    const float aspect = main->Aspect();
    // Written as a negation so that NaN is turned away along with zero and negative values.
    if (!(aspect > 0.0f)) return;
    if (main->Orthographic()) {
        // Size times aspect stays equal to BaseDistance: with 5, an aspect of 2 gives 2.5 and an
        // aspect of 1 gives 5.
        const float size = BaseDistance / aspect;
        main->SetOrthographicSize(size);
        for (const Engine::Ref<Engine::Camera>& extra : AdditionalCameras)
            if (Engine::Camera* camera = extra.Get()) camera->SetOrthographicSize(size);
        return;
    }
    Engine::Transform& transform = main->GetTransform();
    Engine::Vector3 position = transform.Position();
    // The starting z is taken at the first perspective framing only; a z of -10 with a 16:9 base
    // becomes about -13.33 on a 4:3 screen.
    if (!baseKnown_) {
        baseZ_ = position.z;
        baseKnown_ = true;
    }
    // Scaled from the wake-up distance each time, so rotating the phone back and forth
    // returns the camera to the same place.
    position.z = baseZ_ * (BaseAspect / aspect);
    transform.SetPosition(position);
}

void SafeFrame::OnCallback(int methodID, float) {
    if (callbackDisabled) {
        OnUpdateToken.Cancel();
        return;
    }
    if (methodID != MID_ON_UPDATE) return;
    const Engine::Drawing& drawing = GetHost().Draw();
    if (drawing.ScreenWidth() != lastWidth || drawing.ScreenHeight() != lastHeight) Frame();
    lastWidth = drawing.ScreenWidth();
    lastHeight = drawing.ScreenHeight();
}

} // namespace Vexo::UI
