#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/ui/Control.h"

#include <functional>
#include <vector>

namespace Engine {

class RectangleTransform;

// A value between a minimum and a maximum, set by dragging along the slider's rectangle. The
// fill and handle rectangles follow it. Listeners hear only real changes: setting the value it
// already has tells no one, so a listener that sets it back cannot start a loop.
class ValueSlider : public Control, public IDragStartTarget, public IDragTarget {
public:
    enum class Direction { LeftToRight, BottomToTop };

    ValueSlider() = default;
    ValueSlider(const ValueSlider&) = default;

    float Value() const { return value_; }
    void SetValue(float value);
    // Sets the value without telling the listeners.
    void SetValueWithoutNotify(float value);
    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    void SetRange(float min, float max);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    float NormalizedValue() const;
    void SetNormalizedValue(float value);
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction direction) { direction_ = direction; }

    void SetFillRect(RectangleTransform* rect);
    void SetHandleRect(RectangleTransform* rect);
    void AddValueListener(std::function<void(float)> listener) { onValue_.push_back(std::move(listener)); }

    void OnPointerDown(PointerData& data) override;
    void OnBeginDrag(PointerData& data) override;
    void OnInitializePotentialDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;

protected:
    // A copy moves its own fill and handle.
    void RemapReferences(const CloneMap& map) override;

private:
    float Clean(float value) const;
    void Set(float value, bool notify);
    void Place();
    void FollowPointer(const PointerData& data);

    float value_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectangleTransform> fill_;
    Ref<RectangleTransform> handle_;
    std::vector<std::function<void(float)>> onValue_;
};

} // namespace Engine
