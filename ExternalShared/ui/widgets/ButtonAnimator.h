/*
 * Declares the selection animation of a button and the events that drive it. Select, deselect,
 * pointer exit and enabling choose a direction, and OnCallback moves the scale forward frame by
 * frame. The token stands for the one running callback, while the cached group flag decides
 * whether selection events are obeyed.
 */
#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/RectWatcher.h"
#include "Engine/ui/EventTargets.h"
#include "ExternalShared/media/audio/AudioSourceComp.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

namespace Vexo::UI {

// Button feedback: a selected button grows to 1.05 times and pulses gently; a deselected one
// shrinks back. Runs on unscaled time, so it works in a paused game.
class ButtonAnimator : public Engine::Behaviour,
                       public Engine::RectWatcher,
                       public Engine::IPointerDownTarget,
                       public Engine::IPointerEnterTarget,
                       public Engine::IPointerExitTarget,
                       public Engine::ISelectTarget,
                       public CallbackManagement::ICallbackReceiver {
public:
    // These ids are given to the callback manager and come back in OnCallback, which picks the
    // step by them, so they must stay distinct.
    static constexpr int MID_SCALE_DOWN = 0;
    static constexpr int MID_PULSING = 1;
    static constexpr int MID_SCALE_UP = 2;
    static constexpr float kGrowth = 1.05f;

    ButtonAnimator() = default;
    ButtonAnimator(const ButtonAnimator&) = default;
    ~ButtonAnimator() override;

    // Pulse also when not selected.
    bool PulsingOnNormal = false;

    // The button sound, unless the one started last still plays.
    void PlayClick();
    // Animation progress, not a size: 0 is at rest, 1 fully grown, and a pulse goes from 0.8 to
    // 1.2.
    float Scale() const { return m_Scale; }
    // The answer found at the last OnEnable or OnGroupsChanged, not a fresh check.
    bool GroupsAllowInteraction() const { return m_GroupsAllowInteraction; }

    void OnPointerDown(Engine::PointerData&) override {}
    void OnPointerEnter(Engine::PointerData&) override {}
    void OnPointerExit(Engine::PointerData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnGroupsChanged() override;
    // The step comes from methodID alone; the time argument is not used.
    void OnCallback(int methodID, float time) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ScaleUp();
    void ScaleDown();
    void Start(int methodID);
    void Apply();
    void StepUp();
    void StepDown();
    void StepPulse();
    bool SelectAllowed() const;

    Engine::FreshOnCopy<AudioPlayHandle> m_currentAudion;
    static Engine::Vector3 GrownScale() { return {kGrowth, kGrowth, kGrowth}; }

    // The size at m_Scale 0, read from the transform in Awake; a scale changed later is
    // overwritten by the next Apply.
    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> originalScale;
    Engine::FreshOnCopy<Engine::Vector3, &GrownScale> targetSize;
    Engine::FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> currentScale;
    Engine::FreshOnCopy<float> m_Scale;
    Engine::FreshOnCopy<bool, true> m_GroupsAllowInteraction;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> token;
    // Set in OnDestroy and not reset by this class, so late callbacks only cancel themselves.
    Engine::FreshOnCopy<bool> callbackDisabled;
};

} // namespace Vexo::UI
