#pragma once

#include <functional>
#include <string>

namespace Vexo::Ad {

// The network of cached interstitials and rewarded videos. At most one rewarded show waits for
// its answer: a second show while one is pending is answered as failed at once, and the first
// keeps its answer. The first notification of a show decides it (completed: success; closed or
// dismissed: failure); a later one finds nothing pending. After every answer another video is
// cached.
class ChartboostProxy {
public:
    static constexpr const char* DefaultLocation = "Default";

    // Start-up entry after the first scene.
    static void InitializePlugin();

    static bool HasVideo() { return HasVideo(DefaultLocation); }
    static bool HasVideo(const std::string& location);
    static void ShowVideo(std::function<void()> onSuccess, std::function<void()> onFail) {
        ShowVideo(DefaultLocation, std::move(onSuccess), std::move(onFail));
    }
    static void ShowVideo(const std::string& location, std::function<void()> onSuccess,
                          std::function<void()> onFail);
    // Asks whether one is cached; when not, asks the network to cache one and answers false.
    static bool HasInterstitial() { return HasInterstitial(DefaultLocation); }
    static bool HasInterstitial(const std::string& location);
    static void ShowInterstitial() { ShowInterstitial(DefaultLocation); }
    static void ShowInterstitial(const std::string& location);
    static void CacheInterstitial() { CacheInterstitial(DefaultLocation); }
    static void CacheInterstitial(const std::string& location);

    // The pending pair, none while no show waits.
    static const std::function<void()>& OnSuccess();
    static const std::function<void()>& OnFail();

private:
    static void DidComplete(const std::string& location);
    static void DidCloseOrDismiss(const std::string& location);
};

} // namespace Vexo::Ad
