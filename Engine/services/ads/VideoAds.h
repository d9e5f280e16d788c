#pragma once

#include "Engine/services/ads/SimulatedAdNetwork.h"

#include <functional>
#include <string>

namespace Engine {

// The engine's own advertising package, simulated: rewarded videos for named placements or
// for its default placement. It caches a video by itself when the host starts and again after
// each show; a placement only labels the show.
class VideoAds : public SimulatedAdNetwork {
public:
    enum class ShowResult { Finished, Skipped, Failed };
    static constexpr const char* DefaultPlacement = "rewardedVideo";

    VideoAds(Host& host, AdScreen& screen);

    ShowResult outcome = ShowResult::Finished;

    // Ready for the default placement, or for the named one (an empty name means the default).
    bool IsReady() const { return ready_; }
    bool IsReady(const std::string& placement) const;
    // Shows the ready video with `onResult` called once when it ends. Without a ready video,
    // or when another advert holds the screen, the result is Failed on the next frame.
    void Show(const std::string& placement, std::function<void(ShowResult)> onResult);

    // What tests look at and set.
    void SetReady(bool ready) { ready_ = ready; }
    const std::string& LastPlacement() const { return lastPlacement_; }

private:
    void Refill();

    bool ready_ = false;
    bool filling_ = false;
    std::string lastPlacement_;
};

} // namespace Engine
