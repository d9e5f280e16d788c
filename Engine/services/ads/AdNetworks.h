#pragma once

#include "Engine/services/ads/AdScreen.h"
#include "Engine/services/ads/CachingAdClient.h"
#include "Engine/services/ads/MobileAdsClient.h"
#include "Engine/services/ads/VideoAds.h"

namespace Engine {

class Host;

// The simulated advertising networks of one host and the screen they share, ticked once a
// frame after late update. `Of(Host::Current())` is the one the game's proxies call.
class AdNetworks {
public:
    explicit AdNetworks(Host& host);
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    static AdNetworks& Of(Host& host);
    static AdNetworks& Current();

    AdScreen screen;
    MobileAdsClient mobileAds;
    CachingAdClient cachingAds;
    VideoAds videoAds;

private:
    void Tick();
};

} // namespace Engine
