/*
 * Carries the game core's rewarded-video requests to the advertising layer once Install has handed
 * over its one source object.
 */
#include "Scripts/services/ad/AdLayerVideos.h"

#include "Scripts/services/ad/AdManager.h"

#include <string>

namespace Quabb::Ad {

void AdLayerVideos::Install() {
    // Static because the core is given its address, which has to outlive this call.
    static AdLayerVideos videos;
    // A source set before the start (a test's script) stays.
    if (!Quabb::AdManager::HasRewardedVideos()) Quabb::AdManager::SetRewardedVideos(&videos);
}

// Unqualified, AdManager is this namespace's class, not the core's Quabb::AdManager; the placement
// defaults to an empty string.
bool AdLayerVideos::IsReady() { return AdManager::IsRewardVideoReadyToShow(); }

bool AdLayerVideos::IsReadyFor(std::string_view placement) {
    return AdManager::IsRewardVideoReadyToShow(std::string(placement));
}

void AdLayerVideos::Show(std::string_view placement, std::function<void(bool)> onFinish) {
    AdManager::ShowRewardedAds(std::string(placement), std::move(onFinish));
}

} // namespace Quabb::Ad
