#pragma once

#include "Engine/ui/Control.h"

#include <functional>
#include <vector>

namespace Engine {

// A control that reports a click: the press and the release on it, while interactable.
class PushButton : public Control, public IPointerClickTarget {
public:
    PushButton() = default;
    PushButton(const PushButton&) = default;

    // Listeners run in the order they were added.
    void AddClickListener(std::function<void()> listener) { onClick_.push_back(std::move(listener)); }
    void RemoveAllClickListeners() { onClick_.clear(); }
    // Runs the listeners as a click would (when active and interactable).
    void Press();

    void OnPointerClick(PointerData& data) override;

private:
    std::vector<std::function<void()>> onClick_;
};

} // namespace Engine
