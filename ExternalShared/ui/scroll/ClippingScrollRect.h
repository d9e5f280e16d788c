#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/objects/RectWatcher.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/EventTargets.h"
#include "Engine/ui/ScrollView.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

namespace Vexo::UI {

// A scroll view that pages through its content's children: let go, it glides to the page the
// fling points at.
class ClippingScrollRect : public Engine::ScrollView,
                           public Engine::RectWatcher,
                           public Engine::IPointerDownTarget,
                           public Engine::IPointerUpTarget,
                           public CallbackManagement::ICallbackReceiver {
public:
    static constexpr int MID_SCROLL_ACTION = 0;
    static constexpr float kPageSeconds = 0.2f;

    ClippingScrollRect() = default;
    ClippingScrollRect(const ClippingScrollRect& other);
    ~ClippingScrollRect() override;

    float DragSensitivity = 1.0f;
    bool isEnabled = true;
    int currentChildCount = 0;
    int maxChildCount = 0;

    void SetActiveChild(int index, bool state);
    // Glides to page i (clamped to the shown pages).
    void SelectedIndex(int i);
    void JumpToIndex(int i);
    // The page a release at this normalised position and speed lands on; -1 without pages.
    int PageFor(float position, float velocity) const;

    void OnPointerDown(Engine::PointerData& data) override;
    void OnPointerUp(Engine::PointerData& data) override;
    void OnEndDrag(Engine::PointerData& data) override;
    void OnGroupsChanged() override;
    void OnCallback(int methodID, float time) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Vector2 TargetFor(int i);
    void Settle();

    Engine::Vector2 TargetPosition{};
    Engine::Vector2 RealStartPosition{};
    Engine::Vector2 StartPosition{};
    CallbackManagement::JobCancellationToken ScrollActionToken;
    bool callbackDisabled = false;
};

} // namespace Vexo::UI
