#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Host;

// Opening a link outside the program (a store page). A desktop cannot follow a phone's store
// link, so the links are kept in order; a window may hand them on through the hook.
class ExternalLinks {
public:
    explicit ExternalLinks(Host&) {}
    static ExternalLinks& Of(Host& host);
    static ExternalLinks& Current();

    void Open(const std::string& url);
    const std::vector<std::string>& Opened() const { return opened_; }
    void SetHook(std::function<void(const std::string& url)> hook) { hook_ = std::move(hook); }

private:
    std::vector<std::string> opened_;
    std::function<void(const std::string&)> hook_;
};

} // namespace Engine
