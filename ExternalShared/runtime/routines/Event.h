#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Vexo {

// A multicast notification: handlers run in subscription order. Raising walks a snapshot, so
// a handler that subscribes or removes handlers affects later raises only. A handler that
// throws stops the raise and the error reaches the raiser.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    // An id for Remove; empty handlers are refused (0).
    int Add(Handler handler) {
        if (!handler) return 0;
        handlers_.push_back({nextId_, std::move(handler)});
        return nextId_++;
    }
    // Unknown ids are ignored.
    void Remove(int id) {
        for (std::size_t i = 0; i < handlers_.size(); ++i) {
            if (handlers_[i].id == id) {
                handlers_.erase(handlers_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    void Invoke(Args... args) const {
        if (handlers_.empty()) return;
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& entry : snapshot)
            entry.handler(args...);
    }
    bool HasHandlers() const { return !handlers_.empty(); }
    std::size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

} // namespace Vexo
