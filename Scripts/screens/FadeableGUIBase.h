/*
 * Keeps one live panel for each class T and runs its coming and going. CreateGUI makes or returns
 * the panel; ShowGUI and HideGUI then start the animation of each part and, when the show asked
 * for it, a fade of the dim. Parts and fade report back through OnCallback, where herpCounter_
 * tells whether a finish still fits the current state: full after a show, zero after a hide.
 * Derived classes add their own work in the virtual hooks, before the animations start and when
 * they finish.
 */
#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Math.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Templates.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"
#include "ExternalShared/ui/CanvasService.h"
#include "ExternalShared/ui/herp/HerpElement.h"
#include "ExternalShared/ui/image/RuntimeImage.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Quabb::UI {

// The base of the panels that exist once per class and come and go by animating their parts
// (the HUD panels, the action bar). T is the panel class itself, so each class keeps its own
// live panel.
template <class T>
class FadeableGUIBase : public BaseBehaviour, public CallbackManagement::ICallbackReceiver {
public:
    // These numbers go out with a request and come back as methodID in OnCallback. A derived class
    // with callbacks of its own needs numbers other than 0 to 3.
    static constexpr int MID_ON_SHOW_FINISHED = 0;
    static constexpr int MID_ON_HIDE_FINISH = 1;
    static constexpr int MID_FADE_BACKGROUND = 2;
    static constexpr int MID_HIDE_BACKGROUND = 3;
    static constexpr float kDimAlpha = 0.6f;

    Engine::Ref<Vexo::UI::RuntimeImage> BackgroundDim;
    // The order matters: the first part's Duration also sets how long the dim fades.
    std::vector<Engine::Ref<Vexo::UI::HerpElement>> Herpderp;

    // The live panel of class T, or none.
    static T* currentGUI() { return Current().Get(); }

    // The panel of class T: made from the template at `path` under the shared canvas 1000 the
    // first time, the same panel afterwards. A missing template is a programming mistake.
    static T* CreateGUI(std::string_view path) {
        if (T* live = Current().Get()) return live;
        Engine::SceneObject* source = Engine::Templates::Find(path);
        if (source == nullptr) throw std::runtime_error("panel template not found: " + std::string(path));
        Engine::SceneObject* copy = Engine::Instantiate(*source);
        T* panel = copy != nullptr ? copy->GetComponent<T>() : nullptr;
        if (panel == nullptr) {
            Engine::DestroyNow(copy);
            throw std::runtime_error("panel template has no panel: " + std::string(path));
        }
        Current() = panel;
        Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000, false, true, 1366, 768);
        copy->GetTransform().SetParent(&canvas->GetTransform(), false);
        // The dim starts fully transparent whatever alpha the template gave it, so the first fade,
        // which begins at 0, does not jump.
        if (Vexo::UI::RuntimeImage* dim = panel->BackgroundDim.Get()) {
            Engine::Color color = dim->GetColor();
            color.a = 0.0f;
            dim->SetColor(color);
        }
        return panel;
    }

    bool isActive() const { return isActive_; }
    bool needFade() const { return needFade_; }
    int herpCounter() const { return herpCounter_; }

    // A second call while shown does nothing, which keeps herpCounter_ from being raised twice.
    // OnBeforeShow runs before the object is switched on, and the object is switched on before its
    // parts are told to animate.
    void ShowGUI(bool needFade) {
        if (isActive_) return;
        isActive_ = true;
        OnBeforeShow();
        cachedGameObject().SetActive(true);
        // Remembered for HideGUI, which fades the dim out only if this show faded it in.
        needFade_ = needFade;
        Vexo::UI::RuntimeImage* dim = BackgroundDim.Get();
        if (needFade) {
            if (dim != nullptr) dim->Owner().SetActive(true);
            StartDimFade(0.0f, kDimAlpha, FirstDuration());
        } else if (dim != nullptr) {
            dim->Owner().SetActive(false);
        }
        for (const Engine::Ref<Vexo::UI::HerpElement>& element : Herpderp) {
            // Counted even when the part no longer exists, so the counter still reaches
            // Herpderp.size(), the value OnCallback compares with.
            ++herpCounter_;
            if (Vexo::UI::HerpElement* live = element.Get()) live->show(this, MID_ON_SHOW_FINISHED);
        }
    }

    // Only starts the hiding: the object stays active while the parts animate, and OnCallback
    // switches it off. isActive() is already false during that time, so a new ShowGUI is accepted.
    void HideGUI() {
        if (!isActive_) return;
        isActive_ = false;
        OnBeforeHide();
        if (needFade_) StartDimFade(kDimAlpha, 0.0f, FirstDuration());
        for (const Engine::Ref<Vexo::UI::HerpElement>& element : Herpderp) {
            --herpCounter_;
            if (Vexo::UI::HerpElement* live = element.Get()) live->hide(this, MID_ON_HIDE_FINISH);
        }
    }

    void OnCallback(int methodID, float time) override {
        // Set once the panel is destroyed: a late callback then only cancels the tokens and
        // touches no part.
        if (callbackDisabled) {
            FreeTokens();
            return;
        }
        switch (methodID) {
        case MID_ON_SHOW_FINISHED:
            // The counter is full as soon as ShowGUI ends, so this checks that no hide has begun
            // since, not how many parts are done. With three parts the hook can run three times,
            // so an override must bear repeated calls.
            if (herpCounter_ == static_cast<int>(Herpderp.size())) OnShowFinishedVirtual();
            break;
        case MID_ON_HIDE_FINISH:
            // The first part to finish hiding takes the whole panel away.
            if (herpCounter_ == 0) {
                // The hook runs while the object is still active.
                OnHideFinishVirtual();
                cachedGameObject().SetActive(false);
            }
            break;
        case MID_FADE_BACKGROUND:
            // The dim is always black here and only its alpha moves: in a show from 0 to 0.6, a
            // time of 0.5 gives 0.3.
            if (Vexo::UI::RuntimeImage* dim = BackgroundDim.Get())
                dim->SetColor(Engine::Color{0.0f, 0.0f, 0.0f, Engine::Math::Lerp(fadeStartAlpha, fadeEndAlpha, time)});
            break;
        // Reached when a StartDimFade call names this method as its endMethod.
        case MID_HIDE_BACKGROUND:
            if (Vexo::UI::RuntimeImage* dim = BackgroundDim.Get()) dim->Owner().SetActive(false);
            break;
        default: break;
        }
    }

    // Runs on disable and on callbacks after destruction. An override that frees more tokens must
    // still call this one, or the dim fade is not cancelled.
    virtual void FreeTokens() {
        OnShowFinishedToken.Cancel();
        OnHideFinishToken.Cancel();
        FadeBackgroundToken.Cancel();
    }

    // Runs the dim from one alpha to another over `duration` seconds of real time, then,
    // when `endMethod` is given, that method.
    void StartDimFade(float from, float to, float duration, int endMethod = -1) {
        // Kept in fields because the callback brings only a method number and a time.
        fadeStartAlpha = from;
        fadeEndAlpha = to;
        // The running fade is cancelled first, so that two fades do not write the dim's alpha in
        // turn.
        FadeBackgroundToken.Cancel();
        FadeBackgroundToken =
            endMethod < 0
                ? CallbackManagement::CallbackManager::PeriodicCallback(this, MID_FADE_BACKGROUND, duration, true, false)
                : CallbackManagement::CallbackManager::PeriodicCallback(this, MID_FADE_BACKGROUND, endMethod, duration,
                                                                        true, false);
    }

    Engine::FreshOnCopy<float> fadeStartAlpha;
    static float DimAlpha() { return kDimAlpha; }
    Engine::FreshOnCopy<float, &DimAlpha> fadeEndAlpha;

protected:
    FadeableGUIBase() = default;
    FadeableGUIBase(const FadeableGUIBase&) = default;

    void OnDisable() override { FreeTokens(); }
    void OnDestroy() override {
        callbackDisabled = true;
        // Only the registered panel clears the entry; destroying another copy of the same class
        // leaves the live one in place.
        if (Current().Id() == Id()) Current().Reset();
        OnDestroyHook();
    }
    void RemapReferences(const Engine::CloneMap& map) override {
        BaseBehaviour::RemapReferences(map);
        BackgroundDim = map.Remap(BackgroundDim);
        // After cloning, the references must point at the copy's own parts, or the copy would
        // animate those of its source.
        for (Engine::Ref<Vexo::UI::HerpElement>& element : Herpderp) element = map.Remap(element);
    }

    virtual void OnDestroyHook() {}
    virtual void OnBeforeShow() {}
    virtual void OnShowFinishedVirtual() {}
    virtual void OnBeforeHide() {}
    virtual void OnHideFinishVirtual() {}

    Engine::FreshOnCopy<bool> callbackDisabled;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> OnShowFinishedToken;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> OnHideFinishToken;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> FadeBackgroundToken;

private:
    // The key is this base with its T filled in, so two panel classes do not share an entry.
    static Engine::Ref<T>& Current() { return FrameworkStatics::StateOf<FadeableGUIBase, Engine::Ref<T>>(); }
    // Zero when there are no parts or the first one is gone.
    float FirstDuration() const {
        const Vexo::UI::HerpElement* first = Herpderp.empty() ? nullptr : Herpderp.front().Get();
        return first != nullptr ? first->Duration : 0.0f;
    }

    Engine::FreshOnCopy<bool> isActive_;
    Engine::FreshOnCopy<bool> needFade_;
    Engine::FreshOnCopy<int> herpCounter_;
};

} // namespace Quabb::UI
