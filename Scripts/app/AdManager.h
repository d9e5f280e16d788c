#pragma once

#include "ExternalShared/runtime/FrameworkStatics.h"

#include <functional>
#include <string_view>

namespace Quabb {

// Where rewarded videos come from; the advertising layer implements it.
class IRewardedVideos {
public:
    virtual ~IRewardedVideos() = default;
    virtual bool IsReady() = 0;
    // Ready for one placement; by default the same as any.
    virtual bool IsReadyFor(std::string_view placement) {
        (void)placement;
        return IsReady();
    }
    // Answers onFinish once, true when the video was watched to the end.
    virtual void Show(std::string_view placement, std::function<void(bool)> onFinish) = 0;
};

// The game's entry to rewarded videos. Without a source no video is ready and a show answers
// false at once (the caller's failure road). Main thread only.
class AdManager {
public:
    static void SetRewardedVideos(IRewardedVideos* source) { Source() = source; }
    static bool HasRewardedVideos() { return Source() != nullptr; }
    static bool IsRewardVideoReadyToShow() {
        IRewardedVideos* source = Source();
        return source != nullptr && source->IsReady();
    }
    static bool IsRewardVideoReadyToShow(std::string_view placement) {
        IRewardedVideos* source = Source();
        return source != nullptr && source->IsReadyFor(placement);
    }
    static void ShowRewardedAds(std::string_view placement, std::function<void(bool)> onFinish) {
        IRewardedVideos* source = Source();
        if (source == nullptr) {
            if (onFinish) onFinish(false);
            return;
        }
        source->Show(placement, std::move(onFinish));
    }

private:
    // The running game's source; none in a new game.
    struct Held {
        IRewardedVideos* source = nullptr;
    };
    static IRewardedVideos*& Source() { return FrameworkStatics::StateOf<AdManager, Held>().source; }
};

} // namespace Quabb
