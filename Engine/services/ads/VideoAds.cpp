/*
 * Serves all placements from one cached video, loaded at construction and again after each show,
 * and gives results from a later Tick.
 */
#include "Engine/services/ads/VideoAds.h"

#include "Engine/services/ads/AdScreen.h"

#include <memory>

namespace Engine {

VideoAds::VideoAds(Host& host, AdScreen& screen) : SimulatedAdNetwork("VideoAds", host, screen) { Refill(); }

bool VideoAds::IsReady(const std::string& placement) const {
    (void)placement; // any placement is served from the one cached video
    return ready_;
}

void VideoAds::Refill() {
    if (ready_ || filling_) return;
    filling_ = true;
    AfterLoad([this] {
        filling_ = false;
        // The script is read when the load ends, so a change made right after construction still
        // counts for the first load.
        ready_ = ready_ || script.fill;
    });
}

void VideoAds::Show(const std::string& placement, std::function<void(ShowResult)> onResult) {
    const std::string name = placement.empty() ? DefaultPlacement : placement;
    lastPlacement_ = name;
    // Shared so that whichever of the two lambdas is queued can reach the handler, which is moved
    // only once.
    auto answer = std::make_shared<std::function<void(ShowResult)>>(std::move(onResult));
    const bool shown = ready_ && outcome != ShowResult::Failed &&
                       Screen().Begin({Name(), AdKind::RewardedVideo, name, Now()});
    if (!shown) {
        NextFrame([answer] {
            if (*answer) (*answer)(ShowResult::Failed);
        });
        return;
    }
    ready_ = false;
    const ShowResult result = outcome;
    AfterShow([this, answer, result] {
        Screen().End();
        // The next load is queued before the handler runs.
        Refill();
        if (*answer) (*answer)(result);
    });
}

} // namespace Engine
