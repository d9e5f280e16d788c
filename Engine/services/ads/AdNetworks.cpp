#include "Engine/services/ads/AdNetworks.h"

#include "Engine/loop/Host.h"

namespace Engine {

AdNetworks::AdNetworks(Host& host)
    : mobileAds(host, screen), cachingAds(host, screen), videoAds(host, screen) {
    // The hook dies with the host's hook list; this object is freed with the host.
    host.AddFrameHook(FramePhase::InterfaceRebuild, [this] { Tick(); });
}

AdNetworks& AdNetworks::Of(Host& host) { return host.Attached<AdNetworks>(); }
AdNetworks& AdNetworks::Current() { return Of(Host::Current()); }

void AdNetworks::Tick() {
    mobileAds.Tick();
    cachingAds.Tick();
    videoAds.Tick();
}

} // namespace Engine
