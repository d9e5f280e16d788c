/*
 * Keeps one slot per advert kind and location, filled by a caching request and emptied by a show.
 * Handlers run from a later Tick, not inside the call that led to them. A show takes the screen at
 * once and gives it back in the queued work.
 */
#include "Engine/services/ads/CachingAdClient.h"

namespace Engine {

void CachingAdClient::Cache(AdKind kind, const std::string& location) {
    if (!created_) return;
    Slot& slot = slots_[{kind, location}];
    // Counted even when no load starts: two requests in a row count 2 but run one load.
    ++(kind == AdKind::Interstitial ? interstitialRequests_ : videoRequests_);
    if (slot.cached || slot.caching) return;
    slot.caching = true;
    const bool fill = script.fill;
    AfterLoad([this, kind, location, fill] {
        Slot& done = slots_[{kind, location}];
        done.caching = false;
        // A slot set by SetCached during the load stays cached even if the load finds nothing.
        done.cached = done.cached || fill;
    });
}

bool CachingAdClient::Has(AdKind kind, const std::string& location) const {
    const auto it = slots_.find({kind, location});
    return created_ && it != slots_.end() && it->second.cached;
}

void CachingAdClient::SetCached(AdKind kind, const std::string& location, bool cached) {
    slots_[{kind, location}].cached = cached;
}

void CachingAdClient::Notify(const std::function<void(const std::string&)>& handler,
                             const std::string& location) {
    if (handler) handler(location);
}

void CachingAdClient::ShowInterstitial(const std::string& location) {
    if (!Has(AdKind::Interstitial, location)) return;
    if (!Screen().Begin({Name(), AdKind::Interstitial, location, Now()})) return;
    slots_[{AdKind::Interstitial, location}].cached = false;
    AfterShow([this, location] {
        Screen().End();
        Notify(OnInterstitialClosed, location);
    });
}

void CachingAdClient::ShowRewardedVideo(const std::string& location) {
    // Begin comes last because it takes the screen, which nothing here would give back if a later
    // test failed.
    const bool shown = Has(AdKind::RewardedVideo, location) && videoOutcome != VideoOutcome::Dismissed &&
                       Screen().Begin({Name(), AdKind::RewardedVideo, location, Now()});
    if (!shown) {
        NextFrame([this, location] { Notify(OnRewardedVideoDismissed, location); });
        return;
    }
    slots_[{AdKind::RewardedVideo, location}].cached = false;
    // Outcome and reward are fixed when the show starts, so later changes touch only later shows.
    const VideoOutcome outcome = videoOutcome;
    const int reward = rewardAmount;
    AfterShow([this, location, outcome, reward] {
        if (outcome == VideoOutcome::Closed) {
            Screen().End();
            Notify(OnRewardedVideoClosed, location);
            return;
        }
        if (OnRewardedVideoCompleted) OnRewardedVideoCompleted(location, reward);
        if (outcome == VideoOutcome::Completed) {
            Screen().End();
            return;
        }
        // The screen stays taken between completion and close, so no other advert can begin in
        // between.
        NextFrame([this, location] {
            Screen().End();
            Notify(OnRewardedVideoClosed, location);
        });
    });
}

} // namespace Engine
