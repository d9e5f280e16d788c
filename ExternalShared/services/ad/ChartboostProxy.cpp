/*
 * Keeps one rewarded show waiting for the network's notifications and turns them into a success or
 * failure callback. InitializePlugin creates the client, requests the first adverts and connects
 * the notifications; until then Client gives null, queries answer false and rewarded shows fail.
 * ShowVideo stores the callback pair, and DidComplete or DidCloseOrDismiss takes it out, answers
 * and caches the next video.
 */
#include "ExternalShared/services/ad/ChartboostProxy.h"

#include "Engine/loop/Host.h"
#include "Engine/services/ads/AdNetworks.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

namespace Vexo::Ad {

namespace {

struct Pending {
    std::function<void()> onSuccess;
    std::function<void()> onFail;
};

Pending& Held() { return FrameworkStatics::StateOf<ChartboostProxy, Pending>(); }

// Null without a running host or before the client is created, so each caller has one check for
// both cases. It is looked up afresh each time and not stored.
Engine::CachingAdClient* Client() {
    Engine::Host* host = Engine::Host::CurrentOrNull();
    if (host == nullptr) return nullptr;
    Engine::CachingAdClient& client = Engine::AdNetworks::Of(*host).cachingAds;
    return client.Created() ? &client : nullptr;
}

// ShowVideo fills both members, so either one being set means a show is waiting.
bool IsPending() { return Held().onSuccess || Held().onFail; }

} // namespace

void ChartboostProxy::InitializePlugin() {
    Engine::Host* host = Engine::Host::CurrentOrNull();
    if (host == nullptr) return;
    Engine::CachingAdClient& client = Engine::AdNetworks::Of(*host).cachingAds;
    client.Create();
    client.CacheInterstitial(DefaultLocation);
    client.CacheRewardedVideo(DefaultLocation);
    client.OnRewardedVideoCompleted = [](const std::string& location, int) { DidComplete(location); };
    client.OnRewardedVideoClosed = &ChartboostProxy::DidCloseOrDismiss;
    client.OnRewardedVideoDismissed = &ChartboostProxy::DidCloseOrDismiss;
}

bool ChartboostProxy::HasVideo(const std::string& location) {
    Engine::CachingAdClient* client = Client();
    return client != nullptr && client->HasRewardedVideo(location);
}

void ChartboostProxy::ShowVideo(const std::string& location, std::function<void()> onSuccess,
                                std::function<void()> onFail) {
    Engine::CachingAdClient* client = Client();
    // The refused call gets its own failure callback, and the stored pair is left untouched.
    if (IsPending() || client == nullptr) {
        if (onFail) onFail();
        return;
    }
    // A show with neither callback still waits for its notification, so it counts as pending.
    Held() = {onSuccess ? std::move(onSuccess) : [] {}, onFail ? std::move(onFail) : [] {}};
    client->ShowRewardedVideo(location);
}

void ChartboostProxy::DidComplete(const std::string& location) {
    // The pair is moved out and the state cleared before the callback runs, so a callback that
    // starts another show is not refused as pending and its new pair is not wiped afterwards. The
    // explicit clearing is needed because a moved-from std::function need not be empty.
    Pending answer = std::move(Held());
    Held() = {};
    if (answer.onSuccess) answer.onSuccess();
    if (Engine::CachingAdClient* client = Client()) client->CacheRewardedVideo(location);
}

void ChartboostProxy::DidCloseOrDismiss(const std::string& location) {
    Pending answer = std::move(Held());
    Held() = {};
    if (answer.onFail) answer.onFail();
    if (Engine::CachingAdClient* client = Client()) client->CacheRewardedVideo(location);
}

bool ChartboostProxy::HasInterstitial(const std::string& location) {
    Engine::CachingAdClient* client = Client();
    if (client == nullptr) return false;
    if (client->HasInterstitial(location)) return true;
    client->CacheInterstitial(location);
    return false;
}

void ChartboostProxy::ShowInterstitial(const std::string& location) {
    if (Engine::CachingAdClient* client = Client()) client->ShowInterstitial(location);
}

void ChartboostProxy::CacheInterstitial(const std::string& location) {
    if (Engine::CachingAdClient* client = Client()) client->CacheInterstitial(location);
}

// These refer to the live state, so what they show changes with the next show or answer.
const std::function<void()>& ChartboostProxy::OnSuccess() { return Held().onSuccess; }
const std::function<void()>& ChartboostProxy::OnFail() { return Held().onFail; }

} // namespace Vexo::Ad
