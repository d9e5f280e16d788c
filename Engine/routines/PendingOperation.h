#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// A handle on work that finishes later (a scene load, a resource release). Copies share one
// state, so the producer keeps one copy and hands others out. An empty operation counts as
// done, so code that awaits "whatever was returned" never waits for ever on nothing.
class PendingOperation {
public:
    PendingOperation() = default;

    // A fresh, not yet done operation for a producer to drive.
    static PendingOperation Create();

    bool IsDone() const;
    // 0..1; 1 once done (and for an empty operation).
    float Progress() const;
    bool IsEmpty() const { return state_ == nullptr; }

    // Producer side. Progress is clamped to 0..1; a finished operation keeps 1.
    void SetProgress(float progress);
    // Sets progress to 1, marks done and calls the completion callbacks once, in the order
    // they were added. A second call does nothing.
    void Complete();
    // Called when the operation completes; at once when it is already done.
    void OnCompleted(std::function<void()> callback);

    friend bool operator==(const PendingOperation& a, const PendingOperation& b) { return a.state_ == b.state_; }

private:
    struct State {
        float progress = 0.0f;
        bool done = false;
        std::vector<std::function<void()>> callbacks;
    };
    std::shared_ptr<State> state_;
};

} // namespace Engine
