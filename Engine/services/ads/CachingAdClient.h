#pragma once

#include "Engine/services/ads/AdScreen.h"
#include "Engine/services/ads/SimulatedAdNetwork.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace Engine {

// The simulated network of cached interstitials and rewarded videos, kept per location.
// A shown rewarded video ends, after the script's show time, in the notifications its
// outcome names.
class CachingAdClient : public SimulatedAdNetwork {
public:
    enum class VideoOutcome {
        CompletedThenClosed, // watched to the end: completed, then closed on the next frame
        Completed,           // completed, and no close follows
        Closed,              // closed early
        Dismissed,           // failed to play: dismissed on the next frame, nothing shown
    };

    CachingAdClient(Host& host, AdScreen& screen) : SimulatedAdNetwork("CachingAds", host, screen) {}

    VideoOutcome videoOutcome = VideoOutcome::CompletedThenClosed;
    int rewardAmount = 1;

    void Create() { created_ = true; }
    bool Created() const { return created_; }

    // A cached advert arrives some frames later when the script fills; a second request for
    // the same kind and location while one runs is not repeated.
    void CacheInterstitial(const std::string& location) { Cache(AdKind::Interstitial, location); }
    void CacheRewardedVideo(const std::string& location) { Cache(AdKind::RewardedVideo, location); }
    bool HasInterstitial(const std::string& location) const { return Has(AdKind::Interstitial, location); }
    bool HasRewardedVideo(const std::string& location) const { return Has(AdKind::RewardedVideo, location); }
    // Shows the cached advert of that location, which is spent. A video that is not cached,
    // or cannot get the screen, is dismissed on the next frame.
    void ShowInterstitial(const std::string& location);
    void ShowRewardedVideo(const std::string& location);

    std::function<void(const std::string& location, int reward)> OnRewardedVideoCompleted;
    std::function<void(const std::string& location)> OnRewardedVideoClosed;
    std::function<void(const std::string& location)> OnRewardedVideoDismissed;
    std::function<void(const std::string& location)> OnInterstitialClosed;

    // What tests look at and set.
    int CacheRequests(AdKind kind) const {
        return kind == AdKind::Interstitial ? interstitialRequests_ : videoRequests_;
    }
    void SetCached(AdKind kind, const std::string& location, bool cached);

private:
    struct Slot {
        bool cached = false;
        bool caching = false;
    };
    using Key = std::pair<AdKind, std::string>;

    void Cache(AdKind kind, const std::string& location);
    bool Has(AdKind kind, const std::string& location) const;
    void Notify(const std::function<void(const std::string&)>& handler, const std::string& location);

    bool created_ = false;
    std::map<Key, Slot> slots_;
    int interstitialRequests_ = 0;
    int videoRequests_ = 0;
};

} // namespace Engine
