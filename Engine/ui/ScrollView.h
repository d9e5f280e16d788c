#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/EventTargets.h"

#include <functional>
#include <vector>

namespace Engine {

class RectangleTransform;

// A view onto a larger content rectangle, moved by dragging. Let go, the content glides on and
// slows down (inertia); pulled past its edges it stretches less and less and springs back
// (elastic), or stops at them (clamped). Positions are also read and set normalised: 0 is the
// left or bottom edge of the content in view, 1 the right or top.
class ScrollView : public Behaviour,
                   public IDragStartTarget,
                   public IDragTarget,
                   public IDragEndTarget,
                   public IScrollTarget {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    ScrollView() = default;
    ScrollView(const ScrollView&) = default;

    RectangleTransform* Content() const { return content_.Get(); }
    void SetContent(RectangleTransform* content) { content_ = content; }
    // The visible area; its own rectangle when none is set.
    RectangleTransform* Viewport() const;
    void SetViewport(RectangleTransform* viewport) { viewport_ = viewport; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }
    Movement MovementKind() const { return movement_; }
    void SetMovement(Movement movement) { movement_ = movement; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool value) { inertia_ = value; }
    // The share of the speed kept after one second.
    float DecelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float rate) { deceleration_ = rate; }
    float ScrollSensitivity() const { return sensitivity_; }
    void SetScrollSensitivity(float value) { sensitivity_ = value; }

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = Vector2{}; }
    bool Dragging() const { return dragging_; }

    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    // Told the normalised position whenever the content moved or changed size.
    void AddValueListener(std::function<void(Vector2)> listener) { onValue_.push_back(std::move(listener)); }
    void ClearValueListeners() { onValue_.clear(); }
    // Told on drag begin, drag and drag end (for lists that page).
    std::function<void(const PointerData&)> onBeginDrag;
    std::function<void(const PointerData&)> onEndDrag;

    // The content's and the view's rectangles in the view's local space.
    struct Bounds {
        Vector2 min;
        Vector2 max;
        Vector2 Size() const { return max - min; }
    };
    Bounds ContentBounds() const;
    Bounds ViewBounds() const;

    void OnInitializePotentialDrag(PointerData& data) override;
    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override;
    void OnScroll(PointerData& data) override;

protected:
    // A copy scrolls its own content in its own viewport.
    void RemapReferences(const CloneMap& map) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // How far the content must move to sit within the view after moving by `delta`.
    Vector2 Offset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    void SetAxisNormalizedPosition(int axis, float value);
    bool PointerInView(const PointerData& data, Vector2& local) const;
    void Notify();

    Ref<RectangleTransform> content_;
    Ref<RectangleTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    Movement movement_ = Movement::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    float sensitivity_ = 1.0f;
    FreshOnCopy<Vector2> velocity_;
    FreshOnCopy<bool> dragging_;
    FreshOnCopy<Vector2> pointerStart_;
    FreshOnCopy<Vector2> contentStart_;
    FreshOnCopy<Vector2> previousPosition_;
    FreshOnCopy<Bounds> previousContent_;
    FreshOnCopy<Bounds> previousView_;
    FreshOnCopy<bool> hasPrevious_;
    std::vector<std::function<void(Vector2)>> onValue_;
};

} // namespace Engine
