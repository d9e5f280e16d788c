/*
 * Answers rewarded-video queries and shows from the video package of the current host. Each call
 * fetches the package again, so without a host a query is false and a show fails at once.
 */
#include "ExternalShared/services/ad/TarvoAdService.h"

#include "Engine/loop/Host.h"
#include "Engine/services/ads/AdNetworks.h"

namespace Vexo::Ad {

namespace {

Engine::VideoAds* Package() {
    Engine::Host* host = Engine::Host::CurrentOrNull();
    return host ? &Engine::AdNetworks::Of(*host).videoAds : nullptr;
}

} // namespace

bool TarvoAdService::HasRewardedVideo(const std::string& placementID) {
    Engine::VideoAds* package = Package();
    // A disabled service answers false without asking the package.
    if (!rewardedEnabled_ || package == nullptr) return false;
    return placementID.empty() ? package->IsReady() : package->IsReady(placementID);
}

void TarvoAdService::ShowRewardedVideo(std::function<void()> onSuccess, std::function<void()> onFail,
                                       const std::string& placementID) {
    Engine::VideoAds* package = Package();
    if (package == nullptr) {
        if (onFail) onFail();
        return;
    }
    package->Show(placementID, [onSuccess = std::move(onSuccess),
                                onFail = std::move(onFail)](Engine::VideoAds::ShowResult result) {
        const std::function<void()>& answer =
            result == Engine::VideoAds::ShowResult::Finished ? onSuccess : onFail;
        if (answer) answer();
    });
}

} // namespace Vexo::Ad
