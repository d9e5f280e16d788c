#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/InterfaceGroup.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

#include <functional>

namespace Vexo::UI {

// Brings one interface element in and out of view with a short eased transition (scale up,
// fall in, slide from an edge, fade), on unscaled time, surviving scene changes. A request in
// the opposite direction turns the running transition round instead of starting another.
class HerpElement : public VexoBehaviour, public CallbackManagement::ICallbackReceiver {
public:
    enum class Direction { Scale = 0, Up = 1, Down = 2, Left = 3, Right = 4, Auto_ClosestEdge = 5, Fall = 6, Fade = 7 };
    enum class HerpStateChangeActionEnum { None = 0, Active = 1, Scale = 2 };

    static constexpr int DEFAULT_ACTION = -1;
    static constexpr int MID_CLOSEST = 0;
    static constexpr int MID_ON_SHOW_FINISHED = 1;
    static constexpr int MID_ON_HIDE_FINISHED = 2;
    static constexpr int MID_SCALE = 3;
    static constexpr int MID_FALL = 4;
    static constexpr int MID_RIGHT_WITH_POSITION = 5;
    static constexpr int MID_LEFT_WITH_POSITION = 6;
    static constexpr int MID_UP_WITH_POSITION = 7;
    static constexpr int MID_DOWN_WITH_POSITION = 8;
    static constexpr int MID_FADE = 9;
    static constexpr float kOvershoot = 0.2f;

    HerpElement() = default;
    HerpElement(const HerpElement&) = default;
    ~HerpElement() override;

    // ---- configuration
    Engine::Ref<Engine::InterfaceGroup> interactivityCheckCanvasGroup;
    Engine::Vector3 VisibleScale{1.0f, 1.0f, 1.0f};
    float Duration = 0.0f;
    Engine::Vector2 ReferenceResolution{};
    Engine::Vector2 VisiblePosition{};

    Direction direction() const { return m_Direction; }
    void setDirection(Direction value) { SetNewDirection(value); }
    void SetNewDirection(Direction value);
    HerpStateChangeActionEnum HerpStateChangeAction = HerpStateChangeActionEnum::Active;
    // The visibility the element starts with.
    bool State = false;

    // ---- requests
    void show(std::function<void()> onFinish);
    void show(CallbackManagement::ICallbackReceiver* receiver, int methodID);
    void show();
    void hide(std::function<void()> onFinish);
    void hide(CallbackManagement::ICallbackReceiver* receiver, int methodID);
    void hide();

    void forceShow();
    void forceHide();
    void forceStop();
    // Stops a transition and switches the object off; the visibility is left as it is.
    void Hide();
    void percentage(float value);

    bool isVisible() const { return m_isVisible; }
    void isVisible(bool value) {
        visibilityChanged = true;
        m_isVisible = value;
    }
    int currentAction();
    bool isTransforming() const;

    void OnCallback(int methodID, float time) override;
    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void VexoAwake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Completion {
        std::function<void()> action;
        CallbackManagement::ICallbackReceiver* receiver = nullptr;
        // A receiver that is a component is called only while it lives.
        Engine::Ref<Engine::Component> receiverComponent;
        bool receiverIsComponent = false;
        int methodID = 0;
        static Completion For(CallbackManagement::ICallbackReceiver* receiver, int methodID);
        void Run() const;
    };
    void RequestShow(Completion completion);
    void RequestHide(Completion completion);
    void StartShow();
    void StartHide();
    void ApplyState(bool visible);
    void ApplyPose(int pose, float progress);
    Engine::InterfaceGroup& Group();
    void TakeSlideDistanceFromCanvas();
    void ShowFinished();
    void HideFinished();

    Direction m_Direction = Direction::Scale;
    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> token;
    Engine::FreshOnCopy<bool> m_isVisible;
    Engine::FreshOnCopy<bool> visibilityChanged;
    Engine::FreshOnCopy<int, DEFAULT_ACTION> m_currentAction;
    Engine::FreshOnCopy<Completion> onShow;
    Engine::FreshOnCopy<Completion> onHide;
    Engine::FreshOnCopy<bool> isReferenceResolutionValidated;
    Engine::FreshOnCopy<bool> callbackDisabled;
};

} // namespace Vexo::UI
