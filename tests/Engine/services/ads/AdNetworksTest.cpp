// The simulated networks themselves: answers never come inside the asking frame, an advert
// stays on screen for its show time in unscaled time (a paused game still sees it end), one
// advert holds the screen at a time, and objects kept past their host do nothing.

#include "Engine/services/ads/AdNetworks.h"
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

class AdNetworksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::ResetForTests();
        Engine::Log::SetStandardOutput(false);
        host_ = std::make_unique<Engine::Host>();
    }
    void TearDown() override {
        host_.reset();
        Engine::Log::ResetForTests();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            host_->Step(0.25f);
    }
    std::unique_ptr<Engine::Host> host_;
};

TEST_F(AdNetworksTest, AShownVideoStaysForItsShowTimeEvenWhileTheGameIsPaused) {
    AdNetworks& ads = AdNetworks::Current();
    ads.videoAds.script.showSeconds = 1.0;
    Step(); // the engine's package caches its first video
    ASSERT_TRUE(ads.videoAds.IsReady());
    std::vector<std::string> screen;
    ads.screen.SetHook([&](const Engine::ShownAdvert& advert, bool showing) {
        screen.push_back((showing ? "on " : "off ") + advert.location);
    });
    host_->SetTimeScale(0.0f);
    std::optional<VideoAds::ShowResult> result;
    ads.videoAds.Show("revive", [&](VideoAds::ShowResult r) { result = r; });
    EXPECT_TRUE(ads.screen.Busy());
    Step(3); // 0.75 s
    EXPECT_FALSE(result);
    Step(); // 1 s
    EXPECT_EQ(result, VideoAds::ShowResult::Finished);
    EXPECT_EQ(screen, (std::vector<std::string>{"on revive", "off revive"}));
    EXPECT_FALSE(ads.videoAds.IsReady());
    Step();
    EXPECT_TRUE(ads.videoAds.IsReady()) << "the package caches the next video by itself";
}

TEST_F(AdNetworksTest, OneAdvertHoldsTheScreen) {
    AdNetworks& ads = AdNetworks::Current();
    ads.cachingAds.Create();
    ads.cachingAds.script.showSeconds = 0.0;
    ads.cachingAds.SetCached(AdKind::Interstitial, "Default", true);
    ads.cachingAds.SetCached(AdKind::RewardedVideo, "Default", true);
    std::vector<std::string> heard;
    ads.cachingAds.OnInterstitialClosed = [&](const std::string&) { heard.push_back("interstitial closed"); };
    ads.cachingAds.OnRewardedVideoDismissed = [&](const std::string&) { heard.push_back("video dismissed"); };
    ads.cachingAds.ShowInterstitial("Default");
    ads.cachingAds.ShowRewardedVideo("Default");
    EXPECT_TRUE(heard.empty());
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"interstitial closed", "video dismissed"}));
    EXPECT_TRUE(ads.cachingAds.HasRewardedVideo("Default")) << "a video that never played is not spent";
}

TEST_F(AdNetworksTest, CachingRequestsForTheSameAdvertAreNotRepeated) {
    AdNetworks& ads = AdNetworks::Current();
    ads.cachingAds.Create();
    ads.cachingAds.script.loadFrames = 3;
    ads.cachingAds.CacheInterstitial("Default");
    ads.cachingAds.CacheInterstitial("Default");
    Step(2);
    EXPECT_FALSE(ads.cachingAds.HasInterstitial("Default"));
    Step();
    EXPECT_TRUE(ads.cachingAds.HasInterstitial("Default"));
    EXPECT_FALSE(ads.cachingAds.HasInterstitial("Other")) << "locations are cached apart";
    EXPECT_EQ(ads.cachingAds.CacheRequests(AdKind::Interstitial), 2);
}

TEST_F(AdNetworksTest, AnInterstitialKeptPastItsHostDoesNothing) {
    AdNetworks& ads = AdNetworks::Current();
    EXPECT_EQ(ads.mobileAds.CreateInterstitial("unit"), nullptr) << "the package is not initialised yet";
    ads.mobileAds.Initialize("app");
    std::shared_ptr<Engine::MobileInterstitial> kept = ads.mobileAds.CreateInterstitial("unit");
    kept->Load();
    Step();
    ASSERT_TRUE(kept->IsLoaded());
    host_.reset();
    EXPECT_FALSE(kept->Show());
    kept->Load();
    host_ = std::make_unique<Engine::Host>();
    Step(2);
}

} // namespace
