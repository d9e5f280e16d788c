#pragma once

#include "Engine/services/ads/SimulatedAdNetwork.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class MobileAdsClient;

// One interstitial of the mobile-ads client: loaded by a request, shown once, then spent.
class MobileInterstitial : public std::enable_shared_from_this<MobileInterstitial> {
public:
    MobileInterstitial(MobileAdsClient& client, std::weak_ptr<const bool> clientAlive, std::string unitId)
        : client_(client), clientAlive_(std::move(clientAlive)), unitId_(std::move(unitId)) {}

    const std::string& UnitId() const { return unitId_; }
    // Starts loading with a default request; with fill it is loaded some frames later.
    void Load();
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    // Shows it when loaded; the closed notification follows when the advert leaves the
    // screen. Answers whether it showed.
    bool Show();
    void Destroy();
    bool Destroyed() const { return destroyed_; }

    // Told, on the main thread, when the shown advert is closed, or when a load found nothing.
    std::function<void()> OnClosed;
    std::function<void()> OnFailedToLoad;

private:
    // An interstitial kept after its host is gone does nothing.
    MobileAdsClient* Client() const { return clientAlive_.expired() ? nullptr : &client_; }

    MobileAdsClient& client_;
    std::weak_ptr<const bool> clientAlive_;
    std::string unitId_;
    bool loading_ = false;
    bool loaded_ = false;
    bool destroyed_ = false;
};

// The simulated mobile-ads package: interstitials only, made per ad-unit id after the
// package was initialised with the application id.
class MobileAdsClient : public SimulatedAdNetwork {
public:
    MobileAdsClient(Host& host, AdScreen& screen) : SimulatedAdNetwork("MobileAds", host, screen) {}

    void Initialize(const std::string& applicationId);
    bool Initialized() const { return initialized_; }
    // None before Initialize.
    std::shared_ptr<MobileInterstitial> CreateInterstitial(const std::string& unitId);

    // What tests look at.
    int LoadRequests() const { return loadRequests_; }
    int Created() const { return created_; }

private:
    friend class MobileInterstitial;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    bool initialized_ = false;
    int loadRequests_ = 0;
    int created_ = 0;
};

} // namespace Engine
