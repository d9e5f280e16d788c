/*
 * Sends ad requests to the networks in a fixed order and reports how rewarded videos end. The
 * network lists are built once from the shared service instances, sorted by the interfaces each
 * implements. Readiness questions go to every network of the kind, while a show goes to the first
 * that has an ad. The switches and the logger are program-wide, so a reset hook puts them back for
 * each game.
 */
#include "ExternalShared/services/ad/AdService.h"

#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/services/ad/AdMobService.h"
#include "ExternalShared/services/ad/ChartboostAdService.h"
#include "ExternalShared/services/ad/TarvoAdService.h"

namespace Vexo::Ad {

bool AdService::Enabled = true;
std::shared_ptr<IRewardedVideoLogger> AdService::RewardedVideoLogger;

namespace {

// The switches are plain members and the networks' objects live as long as the program;
// each game starts enabled, with no logger.
void RestoreDefaults() {
    AdService::Enabled = true;
    AdService::RewardedVideoLogger.reset();
    ChartboostAdService::Instance.SetInterstitialsEnabled(true);
    ChartboostAdService::Instance.SetRewardedAdsEnabled(true);
    AdMobService::Instance.SetInterstitialsEnabled(true);
    TarvoAdService::Instance.SetRewardedAdsEnabled(true);
}

// The comma expression exists for its side effect: it registers the reset while the program's
// statics are initialised, and the bool only gives that call a place to run.
const bool g_defaultsPerGame = (FrameworkStatics::AddReset(&RestoreDefaults), true);

} // namespace

namespace {

struct Lists {
    std::vector<IAdService*> all;
    std::vector<IRewardedAdService*> rewarded;
    std::vector<IInterstitialAdService*> interstitial;
};

// The order of the networks' declarations in the framework; there is no scan of the program
// for them, so a new network joins this list.
const Lists& Networks() {
    static const Lists lists = [] {
        Lists built;
        built.all = {&ChartboostAdService::Instance, &AdMobService::Instance, &TarvoAdService::Instance};
        for (IAdService* service : built.all) {
            // The casts go sideways between separate interfaces, which works because each object's
            // run-time type is checked; a network may land in both lists, and order within a list
            // follows the full list.
            if (auto* rewarded = dynamic_cast<IRewardedAdService*>(service))
                built.rewarded.push_back(rewarded);
            if (auto* interstitial = dynamic_cast<IInterstitialAdService*>(service)) {
                built.interstitial.push_back(interstitial);
            }
        }
        return built;
    }();
    return lists;
}

const std::string& NameOf(IRewardedAdService* service) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string unnamed = "none";
    auto* named = dynamic_cast<IAdService*>(service);
    return named ? named->Name() : unnamed;
}

} // namespace

const std::vector<IAdService*>& AdService::AdServices() { return Networks().all; }
const std::vector<IRewardedAdService*>& AdService::RewardedAdServices() { return Networks().rewarded; }
const std::vector<IInterstitialAdService*>& AdService::InterstitialAdServices() {
    return Networks().interstitial;
}

bool AdService::IsInterstitialReadyToShow() {
    if (!Enabled) return false;
    bool ready = false;
    // The call stands to the left of the or, so it runs even when ready is already true; swapping
    // the operands would skip the later networks.
    for (IInterstitialAdService* service : InterstitialAdServices())
        ready = service->HasInterstitial() || ready;
    return ready;
}

void AdService::ShowInterstitial() {
    for (IInterstitialAdService* service : InterstitialAdServices()) {
        if (service->HasInterstitial()) {
            service->ShowInterstitial();
            return;
        }
    }
}

bool AdService::IsRewardVideoReadyToShow(const std::string& placement) {
    if (!Enabled) return false;
    bool ready = false;
    for (IRewardedAdService* service : RewardedAdServices())
        ready = service->HasRewardedVideo(placement) || ready;
    return ready;
}

void AdService::ShowRewardedAds(const std::string& placementID, std::function<void(bool)> onFinish) {
    for (IRewardedAdService* service : RewardedAdServices()) {
        // The first network with a video for this placement takes the request; the return after
        // its show keeps the others out, and also means the moved callback is not used again.
        if (!service->HasRewardedVideo(placementID)) continue;
        const std::string source = NameOf(service);
        // The start is told before the show, so a network that answers at once still gives
        // start-then-result.
        if (RewardedVideoLogger) RewardedVideoLogger->OnAdStart(true, placementID, source);
        // One answer per show, whatever the network reports afterwards.
        struct Answer {
            std::function<void(bool)> onFinish;
            std::string placement;
            std::string source;
            bool given = false;
        };
        // Both callbacks below hold copies of the answer function, so the given flag has to sit in
        // shared state; a flag captured by value would let each of them answer once.
        auto state = std::make_shared<Answer>(Answer{std::move(onFinish), placementID, source});
        auto answer = [state](bool watched) {
            if (state->given) return;
            // Set before the callback runs, so a report arriving from inside it is ignored. If a
            // network reports a skip and then a completion, the caller hears false once and the
            // later true is dropped.
            state->given = true;
            // Moving the callback into a local releases whatever it captured once this answer
            // ends, even if the network keeps its own callbacks longer.
            const std::function<void(bool)> callback = std::move(state->onFinish);
            if (callback) callback(watched);
            if (!RewardedVideoLogger) return;
            if (watched) {
                RewardedVideoLogger->OnAdComplete(true, state->placement, state->source);
            } else {
                RewardedVideoLogger->OnAdSkipped(true, state->placement, state->source);
            }
        };
        service->ShowRewardedVideo([answer] { answer(true); }, [answer] { answer(false); }, placementID);
        return;
    }
    // Reached only when no network had a video: the caller is answered before the logger, and no
    // start is logged because nothing was shown.
    if (onFinish) onFinish(false);
    if (RewardedVideoLogger) RewardedVideoLogger->OnAdSkipped(true, placementID, "none");
}

} // namespace Vexo::Ad
