/*
 * Makes interstitials that queue their loads and shows on the client. Queued work holds an advert
 * only weakly, so an advert whose last handle is dropped is freed and gets no more notifications.
 */
#include "Engine/services/ads/MobileAdsClient.h"

#include "Engine/services/ads/AdScreen.h"

namespace Engine {

void MobileAdsClient::Initialize(const std::string& applicationId) {
    (void)applicationId; // the simulation serves every application
    initialized_ = true;
}

std::shared_ptr<MobileInterstitial> MobileAdsClient::CreateInterstitial(const std::string& unitId) {
    if (!initialized_) return nullptr;
    ++created_;
    return std::make_shared<MobileInterstitial>(*this, alive_, unitId);
}

void MobileInterstitial::Load() {
    MobileAdsClient* client = Client();
    // A call while loading or already loaded is ignored and not counted. After a show both flags
    // are clear, so the advert can be loaded again.
    if (client == nullptr || destroyed_ || loading_ || loaded_) return;
    loading_ = true;
    ++client->loadRequests_;
    std::weak_ptr<MobileInterstitial> self = weak_from_this();
    const bool fill = client->script.fill;
    client->AfterLoad([self, fill] {
        const std::shared_ptr<MobileInterstitial> ad = self.lock();
        if (!ad || ad->destroyed_) return;
        ad->loading_ = false;
        ad->loaded_ = fill;
        if (!fill && ad->OnFailedToLoad) ad->OnFailedToLoad();
    });
}

bool MobileInterstitial::Show() {
    MobileAdsClient* client = Client();
    if (client == nullptr || !IsLoaded()) return false;
    if (!client->Screen().Begin({client->Name(), AdKind::Interstitial, unitId_, client->Now()})) return false;
    loaded_ = false;
    std::weak_ptr<MobileInterstitial> self = weak_from_this();
    client->AfterShow([self, client] {
        // Comes before the advert is looked up, so the screen is freed even if the advert was
        // dropped or destroyed while showing.
        client->Screen().End();
        const std::shared_ptr<MobileInterstitial> ad = self.lock();
        if (ad && !ad->destroyed_ && ad->OnClosed) ad->OnClosed();
    });
    return true;
}

void MobileInterstitial::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    // Clearing the handlers also releases whatever they captured.
    OnClosed = nullptr;
    OnFailedToLoad = nullptr;
}

} // namespace Engine
