/*
 * Records each requested link in order, repeats included, then passes it to the hook if one is
 * set.
 */
#include "Engine/platform/ExternalLinks.h"

#include "Engine/loop/Host.h"

namespace Engine {

ExternalLinks& ExternalLinks::Of(Host& host) { return host.Attached<ExternalLinks>(); }
ExternalLinks& ExternalLinks::Current() { return Of(Host::Current()); }

void ExternalLinks::Open(const std::string& url) {
    opened_.push_back(url);
    if (hook_) hook_(url);
}

} // namespace Engine
