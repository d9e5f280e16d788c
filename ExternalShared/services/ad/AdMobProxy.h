#pragma once

#include <memory>

namespace Engine {
class MobileInterstitial;
}

namespace Vexo::Ad {

// The interstitial of the mobile-ads network: one at a time, loading while the player is in
// the menus, built again after each close. A load that found nothing is built again at the
// next readiness question, so one empty load does not end this network for the session.
class AdMobProxy {
public:
    // Start-up entry after the first scene.
    static void Initialize();
    static bool HasInterstitial();
    static void ShowInterstitial();
    static void HandleInterstitialClosed();

    // The one interstitial object; none before Initialize.
    static const std::shared_ptr<Engine::MobileInterstitial>& Intersitial();

private:
    static void BuildInterstitial();
};

} // namespace Vexo::Ad
