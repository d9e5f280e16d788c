#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/RectWatcher.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/EventTargets.h"
#include "Engine/ui/Visual.h"

namespace Engine {

class Visual;

enum class ControlState { Normal, Highlighted, Pressed, Selected, Disabled };

// Something the player can point at, press and select: it tints its target visual by state,
// follows the interactivity of its groups, and names its left and right neighbours for
// navigation.
class Control : public Behaviour,
                public RectWatcher,
                public IPointerEnterTarget,
                public IPointerExitTarget,
                public IPointerDownTarget,
                public IPointerUpTarget,
                public ISelectTarget {
public:
    struct Tints {
        Color normal{1.0f, 1.0f, 1.0f, 1.0f};
        Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
        Color selected{0.96f, 0.96f, 0.96f, 1.0f};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    Control() = default;
    Control(const Control&) = default;
    void RemapReferences(const CloneMap& map) override;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Its own flag and every enclosing group's.
    bool IsInteractable() const;
    Visual* TargetVisual() const { return target_.Get(); }
    void SetTargetVisual(Visual* visual);
    Tints& Colors() { return tints_; }
    ControlState State() const;

    Control* NavigateLeft() const { return left_.Get(); }
    void SetNavigateLeft(Control* control) { left_ = control; }
    Control* NavigateRight() const { return right_.Get(); }
    void SetNavigateRight(Control* control) { right_ = control; }

    void OnPointerEnter(PointerData& data) override;
    void OnPointerExit(PointerData& data) override;
    void OnPointerDown(PointerData& data) override;
    void OnPointerUp(PointerData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnGroupsChanged() override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Shows the state on the target visual (tints); a subclass may show it another way.
    virtual void ApplyState();

private:
    bool interactable_ = true;
    FreshOnCopy<bool, true> groupsAllow_;
    FreshOnCopy<bool> hovered_;
    FreshOnCopy<bool> pressed_;
    FreshOnCopy<bool> selected_;
    Ref<Visual> target_;
    Ref<Control> left_;
    Ref<Control> right_;
    Tints tints_;
};

} // namespace Engine
