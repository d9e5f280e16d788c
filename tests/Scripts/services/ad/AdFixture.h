#pragma once

#include "Engine/services/ads/AdNetworks.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "ExternalShared/services/ad/AdMobProxy.h"
#include "ExternalShared/services/ad/AdService.h"
#include "ExternalShared/services/ad/ChartboostProxy.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/services/ad/AdServiceLogger.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace AdTests {

// Every advertising event of the game's hub as "start|skip|complete:<placement>:<source>".
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class HubListener : public Quabb::IAdStartListener,
                    public Quabb::IAdSkipListener,
                    public Quabb::IAdCompleteListener {
public:
    void OnAdStart(bool, const std::string& p, const std::string& s) override { Record("start", p, s); }
    void OnAdSkip(bool, const std::string& p, const std::string& s) override { Record("skip", p, s); }
    void OnAdComplete(bool, const std::string& p, const std::string& s) override { Record("complete", p, s); }

private:
    static void Record(const char* kind, const std::string& placement, const std::string& source) {
        Events().push_back(std::string(kind) + ":" + placement + ":" + source);
    }
};

// A fresh host with the three simulated networks, the proxies started as the game starts
// them (mobile ads, then the caching network, then the logger), adverts that end on the
// next frame, and nothing cached yet.
class AdFixture : public RuntimeTests::FreshRuntimeTest {
protected:
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        Engine::AdNetworks& ads = Networks();
        for (Engine::SimulatedAdNetwork* network : std::initializer_list<Engine::SimulatedAdNetwork*>{
                 &ads.mobileAds, &ads.cachingAds, &ads.videoAds}) {
            network->script.fill = false;
            network->script.showSeconds = 0.0;
        }
        ads.videoAds.SetReady(false);
        Vexo::Ad::AdMobProxy::Initialize();
        Vexo::Ad::ChartboostProxy::InitializePlugin();
        Quabb::EventQueue::AdStartListeners().Add(&listener_);
        Quabb::EventQueue::AdSkipListeners().Add(&listener_);
        Quabb::EventQueue::AdCompleteListeners().Add(&listener_);
        Quabb::Ad::AdServiceLogger::Register();
        Events().clear();
        Steps(2); // the start-up's empty loads come back
    }

    static Engine::AdNetworks& Networks() { return Engine::AdNetworks::Current(); }
    // Gives the mobile-ads interstitial a load that finds an advert.
    void LoadMobileInterstitial() {
        Networks().mobileAds.script.fill = true;
        Vexo::Ad::AdMobProxy::HandleInterstitialClosed(); // a fresh build
        Steps(1);
    }

    HubListener listener_;
};

// What one show answered: nothing yet, or the flags in order.
struct Answers {
    std::vector<bool> given;
    std::function<void(bool)> Callback() {
        return [this](bool watched) { given.push_back(watched); };
    }
};

} // namespace AdTests
