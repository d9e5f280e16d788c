#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Quabb {

// Callbacks called in the order they were added; Add gives the token that removes one. A
// callback added or removed while the list runs takes effect from the next run.
template <class... Args> class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    int Add(Callback callback) {
        entries_.push_back({++lastToken_, std::move(callback)});
        return lastToken_;
    }
    void Remove(int token) {
        std::erase_if(entries_, [token](const Entry& entry) { return entry.token == token; });
    }
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot)
            if (entry.callback) entry.callback(args...);
    }
    std::size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        int token;
        Callback callback;
    };
    std::vector<Entry> entries_;
    int lastToken_ = 0;
};

} // namespace Quabb
