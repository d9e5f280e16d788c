#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"

#include <functional>
#include <vector>

namespace Engine {

class RectangleTransform;
class ScrollView;

// The vertical bar beside a scroll view: its value is the view's vertical normalised position
// (1 at the top of the content, 0 at the bottom), read once a frame after the updates; the
// handle rectangle follows it. Listeners hear only real changes; while the content fits in the
// view the value stays where it was.
class ScrollBar : public Behaviour {
public:
    ScrollBar() = default;
    ScrollBar(const ScrollBar&) = default;

    void SetView(ScrollView* view);
    void SetHandleRect(RectangleTransform* rect);
    float Value() const { return value_; }
    void AddValueListener(std::function<void(float)> listener) { onValue_.push_back(std::move(listener)); }
    void ClearValueListeners() { onValue_.clear(); }
    int ListenerCount() const { return static_cast<int>(onValue_.size()); }
    // Reads the view now (the frame does it after every update).
    void Follow();

protected:
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Place();

    Ref<ScrollView> view_;
    Ref<RectangleTransform> handle_;
    float value_ = 1.0f;
    FreshOnCopy<std::vector<std::function<void(float)>>> onValue_;
};

} // namespace Engine
