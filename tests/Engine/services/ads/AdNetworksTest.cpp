// The simulated networks themselves: answers never come inside the asking frame, an advert
// stays on screen for its show time in unscaled time (a paused game still sees it end), one
// advert holds the screen at a time, and objects kept past their host do nothing.

#include "Engine/services/ads/AdNetworks.h"
#include "Engine/HostTestSupport.h"
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Engine::AdKind;
using Engine::AdNetworks;
using Engine::VideoAds;

// Steps the host in quarter seconds, so four steps make exactly one second; 0.25 has an exact
// binary form and the sum gathers no rounding error.
class AdNetworksTest : public HostTests::HostTest {
protected:
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            host->Step(0.25f);
    }
};

TEST_F(AdNetworksTest, AShownVideoStaysForItsShowTimeEvenWhileTheGameIsPaused) {
    AdNetworks& ads = AdNetworks::Current();
    // Set before the show, and long enough to span four steps, so the frame before the end can be
    // checked as well.
    ads.videoAds.script.showSeconds = 1.0;
    Steps(1); // the engine's package caches its first video
    ASSERT_TRUE(ads.videoAds.IsReady());
    std::vector<std::string> screen;
    ads.screen.SetHook([&](const Engine::ShownAdvert& advert, bool showing) {
        screen.push_back((showing ? "on " : "off ") + advert.location);
    });
    // With scaled time standing still, the video can end only if its show time runs on unscaled
    // time.
    host->SetTimeScale(0.0f);
    // Stays empty until the callback comes, which tells "no answer yet" apart from any result.
    std::optional<VideoAds::ShowResult> result;
    ads.videoAds.Show("revive", [&](VideoAds::ShowResult r) { result = r; });
    EXPECT_TRUE(ads.screen.Busy());
    Steps(3); // 0.75 s
    EXPECT_FALSE(result);
    Steps(1); // 1 s
    EXPECT_EQ(result, VideoAds::ShowResult::Finished);
    EXPECT_EQ(screen, (std::vector<std::string>{"on revive", "off revive"}));
    // The finished show used up the cached video, and its replacement is not there until a later
    // frame.
    EXPECT_FALSE(ads.videoAds.IsReady());
    Steps(1);
    EXPECT_TRUE(ads.videoAds.IsReady()) << "the package caches the next video by itself";
}

TEST_F(AdNetworksTest, OneAdvertHoldsTheScreen) {
    AdNetworks& ads = AdNetworks::Current();
    ads.cachingAds.Create();
    // With no show time the interstitial can close on the next frame, so one step brings both
    // answers.
    ads.cachingAds.script.showSeconds = 0.0;
    ads.cachingAds.SetCached(AdKind::Interstitial, "Default", true);
    ads.cachingAds.SetCached(AdKind::RewardedVideo, "Default", true);
    std::vector<std::string> heard;
    ads.cachingAds.OnInterstitialClosed = [&](const std::string&) { heard.push_back("interstitial closed"); };
    ads.cachingAds.OnRewardedVideoDismissed = [&](const std::string&) { heard.push_back("video dismissed"); };
    ads.cachingAds.ShowInterstitial("Default");
    // The interstitial still holds the screen, so this video is dismissed without playing and
    // stays cached.
    ads.cachingAds.ShowRewardedVideo("Default");
    EXPECT_TRUE(heard.empty());
    Steps(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial closed", "video dismissed"}));
    EXPECT_TRUE(ads.cachingAds.HasRewardedVideo("Default")) << "a video that never played is not spent";
}

TEST_F(AdNetworksTest, CachingRequestsForTheSameAdvertAreNotRepeated) {
    AdNetworks& ads = AdNetworks::Current();
    ads.cachingAds.Create();
    // Both requests are made before the first step, so the advert is absent after two frames and
    // there on the third.
    ads.cachingAds.script.loadFrames = 3;
    ads.cachingAds.CacheInterstitial("Default");
    ads.cachingAds.CacheInterstitial("Default");
    Steps(2);
    EXPECT_FALSE(ads.cachingAds.HasInterstitial("Default"));
    Steps(1);
    EXPECT_TRUE(ads.cachingAds.HasInterstitial("Default"));
    EXPECT_FALSE(ads.cachingAds.HasInterstitial("Other")) << "locations are cached apart";
    // The counter takes in both calls, including the one made while the same advert was already
    // loading.
    EXPECT_EQ(ads.cachingAds.CacheRequests(AdKind::Interstitial), 2);
}

TEST_F(AdNetworksTest, AnInterstitialKeptPastItsHostDoesNothing) {
    AdNetworks& ads = AdNetworks::Current();
    EXPECT_EQ(ads.mobileAds.CreateInterstitial("unit"), nullptr) << "the package is not initialised yet";
    ads.mobileAds.Initialize("app");
    // The shared pointer keeps the object alive after the host is gone, which is the case under
    // test.
    std::shared_ptr<Engine::MobileInterstitial> kept = ads.mobileAds.CreateInterstitial("unit");
    kept->Load();
    Steps(1);
    ASSERT_TRUE(kept->IsLoaded());
    host.reset();
    // The advert was loaded a moment ago, so the refusal comes from the lost host and not from an
    // empty cache.
    EXPECT_FALSE(kept->Show());
    kept->Load();
    // Steps needs a host again, and the two frames give anything the late Load might have left
    // behind a chance to run.
    host = std::make_unique<Engine::Host>();
    Steps(2);
}

} // namespace
