#pragma once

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
    static void SetRewardedVideos(IRewardedVideos* source) { source_ = source; }
    static bool HasRewardedVideos() { return source_ != nullptr; }
    static bool IsRewardVideoReadyToShow() { return source_ != nullptr && source_->IsReady(); }
    static bool IsRewardVideoReadyToShow(std::string_view placement) {
        return source_ != nullptr && source_->IsReadyFor(placement);
    }
    static void ShowRewardedAds(std::string_view placement, std::function<void(bool)> onFinish) {
        if (source_ == nullptr) {
            if (onFinish) onFinish(false);
            return;
        }
        source_->Show(placement, std::move(onFinish));
    }
    static void ResetForTests() { source_ = nullptr; }

private:
    static inline IRewardedVideos* source_ = nullptr;
};

} // namespace Quabb
