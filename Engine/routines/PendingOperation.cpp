#include "Engine/routines/PendingOperation.h"

#include <cmath>

namespace Engine {

PendingOperation PendingOperation::Create() {
    PendingOperation operation;
    operation.state_ = std::make_shared<State>();
    return operation;
}

bool PendingOperation::IsDone() const { return state_ == nullptr || state_->done; }

float PendingOperation::Progress() const { return state_ == nullptr ? 1.0f : state_->progress; }

void PendingOperation::SetProgress(float progress) {
    if (state_ == nullptr || state_->done) return;
    if (std::isnan(progress)) progress = 0.0f;
    state_->progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
}

void PendingOperation::Complete() {
    if (state_ == nullptr || state_->done) return;
    state_->progress = 1.0f;
    state_->done = true;
    // Keep the state alive and take the list first: a callback may drop the last copy of this
    // operation or add another callback (which then runs at once).
    std::shared_ptr<State> keep = state_;
    std::vector<std::function<void()>> callbacks = std::move(keep->callbacks);
    keep->callbacks.clear();
    for (auto& callback : callbacks) {
        if (callback) callback();
    }
}

void PendingOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    if (IsDone()) {
        callback();
        return;
    }
    state_->callbacks.push_back(std::move(callback));
}

} // namespace Engine
