#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Engine {

enum class AdKind { Interstitial, RewardedVideo };

// The advert a simulated network has on screen: which network, what kind, for which location
// or placement, and since when (unscaled time).
struct ShownAdvert {
    std::string network;
    AdKind kind = AdKind::Interstitial;
    std::string location;
    double since = 0.0;
};

// The one advert on screen, if any. A window draws it as a short full-screen placeholder
// while `Current()` has one; the hook hears every start and end.
class AdScreen {
public:
    using Hook = std::function<void(const ShownAdvert& advert, bool showing)>;

    const std::optional<ShownAdvert>& Current() const { return current_; }
    bool Busy() const { return current_.has_value(); }
    void SetHook(Hook hook) { hook_ = std::move(hook); }

    // False (and nothing changes) while another advert is on screen.
    bool Begin(ShownAdvert advert);
    void End();

private:
    std::optional<ShownAdvert> current_;
    Hook hook_;
};

} // namespace Engine
