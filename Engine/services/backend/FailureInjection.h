#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace Engine::Backend {

// Failures that tests make the client see: queued per operation name ("" matches any) and
// used up one per matching request, before the request reaches the service.
class FailureInjection {
public:
    struct Failure {
        std::string operation;   // "" matches every operation
        bool unreachable = true; // the service cannot be reached; else it answers the error below
        int status = 500;
        std::string name;
        std::string message;
    };

    void FailUnreachable(std::string_view operation, int times = 1) {
        for (int i = 0; i < times; ++i)
            queue_.push_back({std::string(operation), true, 0, {}, {}});
    }
    void FailWith(std::string_view operation, int status, std::string_view name,
                  std::string_view message = {}) {
        queue_.push_back({std::string(operation), false, status, std::string(name), std::string(message)});
    }
    // The next failure for this operation, taken off the queue; false when there is none.
    bool Take(std::string_view operation, Failure& failure) {
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            if (!it->operation.empty() && it->operation != operation) continue;
            failure = *it;
            queue_.erase(it);
            return true;
        }
        return false;
    }
    void Clear() { queue_.clear(); }
    std::size_t Pending() const { return queue_.size(); }

private:
    std::deque<Failure> queue_;
};

} // namespace Engine::Backend
