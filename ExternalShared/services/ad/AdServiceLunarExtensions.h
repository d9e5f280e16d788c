#pragma once

#if QUABB_DEBUG_TOOLS

namespace Vexo::Ad {

// Debug-console actions of the advert adapters; development builds only. Each logs what it
// asks and what it got.
class AdMobAdServiceLunarExtension {
public:
    static void HasInterstitial();
    static void ShowInterstitial();
};

class ChartboostAdServiceLunarExtension {
public:
    static void HasInterstitial();
    static void ShowInterstitial();
    static void HasRewardedVideo();
    static void ShowRewardedVideo();
    static void OnRewardedVideoSuccess();
    static void OnRewardedVideoFailed();
};

class TarvoAdServiceLunarExtension {
public:
    static void HasRewardedVideo();
    static void ShowRewardedVideo();
    static void OnRewardedVideoSuccess();
    static void OnRewardedVideoFailed();
};

} // namespace Vexo::Ad

#endif
