#include "Engine/ui/PushButton.h"

#include "Engine/ui/PointerData.h"

namespace Engine {

void PushButton::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // A listener may add listeners; only those present at the click run.
    const std::size_t count = onClick_.size();
    for (std::size_t i = 0; i < count && i < onClick_.size(); ++i)
        if (onClick_[i]) onClick_[i]();
}

void PushButton::OnPointerClick(PointerData& data) {
    if (data.button != PointerButton::Left) return;
    Press();
}

} // namespace Engine
