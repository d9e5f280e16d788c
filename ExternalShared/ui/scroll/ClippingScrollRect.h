#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/objects/RectWatcher.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/EventTargets.h"
#include "ExternalShared/ui/scroll/GlidingScrollView.h"

namespace Vexo::UI {

// A scroll view that pages through its content's children: let go, it glides to the page the
// fling points at.
class ClippingScrollRect : public GlidingScrollView,
                           public Engine::RectWatcher,
                           public Engine::IPointerDownTarget,
                           public Engine::IPointerUpTarget {
public:
    static constexpr float kPageSeconds = 0.2f;

    ClippingScrollRect() = default;
    ClippingScrollRect(const ClippingScrollRect&) = default;

    float DragSensitivity = 1.0f;
    Engine::FreshOnCopy<bool, true> isEnabled;
    Engine::FreshOnCopy<int> currentChildCount;
    Engine::FreshOnCopy<int> maxChildCount;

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

protected:
    void Awake() override;
    void OnEnable() override;
    bool MayGlide() const override { return isEnabled; }

private:
    Engine::Vector2 TargetFor(int i);
    void Settle();

    Engine::FreshOnCopy<Engine::Vector2> RealStartPosition;
};

} // namespace Vexo::UI
