/*
 * Keeps one AdMob interstitial ready by building, loading and replacing it. Initialize starts the
 * client before the first build, and a close leads straight to another build. A failed load only
 * sets a flag, which the next HasInterstitial call turns into a new attempt. The object and the
 * flag live in per-game state reached through Held, and without a current host nothing is built.
 */
#include "ExternalShared/services/ad/AdMobProxy.h"

#include "Engine/loop/Host.h"
#include "Engine/platform/DeploymentSettings.h"
#include "Engine/services/ads/AdNetworks.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/services/ad/AdMobProxySettings.h"

#include <optional>

namespace Vexo::Ad {

namespace {

struct State {
    std::shared_ptr<Engine::MobileInterstitial> interstitial;
    bool loadFailed = false;
};

State& Held() { return FrameworkStatics::StateOf<AdMobProxy, State>(); }

Engine::MobileAdsClient* Client() {
    Engine::Host* host = Engine::Host::CurrentOrNull();
    return host ? &Engine::AdNetworks::Of(*host).mobileAds : nullptr;
}

} // namespace

namespace {

std::optional<AdMobProxySettings>& LoadedSettings() {
    return FrameworkStatics::StateOf<AdMobProxySettings, std::optional<AdMobProxySettings>>();
}

} // namespace

AdMobProxySettings& AdMobProxySettings::Current() {
    std::optional<AdMobProxySettings>& settings = LoadedSettings();
    // The optional is empty until the first request, so the deployment settings are read then and
    // the filled object is reused afterwards.
    if (!settings) {
        settings.emplace();
        settings->AndroidAppId = Engine::DeploymentSettings::Get("ads.appId");
        settings->AndroidInterstitialId = Engine::DeploymentSettings::Get("ads.interstitialUnitId");
        settings->iOSAppId = Engine::DeploymentSettings::Get("ads.iosAppId");
        settings->iOSInterstitialId = Engine::DeploymentSettings::Get("ads.iosInterstitialUnitId");
    }
    return *settings;
}

void AdMobProxy::Initialize() {
    Engine::MobileAdsClient* client = Client();
    if (client == nullptr) return;
    client->Initialize(AdMobProxySettings::Current().AndroidAppId);
    BuildInterstitial();
}

void AdMobProxy::BuildInterstitial() {
    State& state = Held();
    // The old object is destroyed and the flag cleared before the client is looked up, so even an
    // early return leaves no stale interstitial and no pending retry.
    if (state.interstitial) state.interstitial->Destroy();
    state.interstitial.reset();
    state.loadFailed = false;
    Engine::MobileAdsClient* client = Client();
    if (client == nullptr) return;
    state.interstitial = client->CreateInterstitial(AdMobProxySettings::Current().AndroidInterstitialId);
    if (!state.interstitial) return;
    // Both handlers are set before Load, so a network that answers during that call is still
    // heard.
    state.interstitial->OnClosed = &AdMobProxy::HandleInterstitialClosed;
    // Rebuilding here could loop without pause while loads keep failing; the flag limits retries
    // to the pace of readiness questions.
    state.interstitial->OnFailedToLoad = [] { Held().loadFailed = true; };
    state.interstitial->Load();
}

void AdMobProxy::HandleInterstitialClosed() { BuildInterstitial(); }

bool AdMobProxy::HasInterstitial() {
    State& state = Held();
    // A retry only starts a load, so this same call still answers false unless the load finishes
    // at once.
    if (state.loadFailed) BuildInterstitial();
    return state.interstitial && state.interstitial->IsLoaded();
}

void AdMobProxy::ShowInterstitial() {
    State& state = Held();
    if (state.interstitial && state.interstitial->IsLoaded()) state.interstitial->Show();
}

const std::shared_ptr<Engine::MobileInterstitial>& AdMobProxy::Intersitial() { return Held().interstitial; }

} // namespace Vexo::Ad
