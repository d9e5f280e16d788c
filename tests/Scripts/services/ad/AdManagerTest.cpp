// The game's advertising door over the three simulated networks: which network a request
// reaches, what the caller and the event hub hear, and when.

#include "AdFixture.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/platform/DeploymentSettings.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/services/ad/AdMobProxySettings.h"
#include "ExternalShared/services/ad/ChartboostAdService.h"
#include "ExternalShared/services/ad/TarvoAdService.h"
#include "Scripts/services/ad/AdManager.h"

#include <ostream>

namespace AdTests {
namespace {

using Engine::CachingAdClient;
using Engine::VideoAds;
using Quabb::Ad::AdManager;
using Vexo::Ad::ChartboostProxy;

// A row has two halves: the first seven fields script the networks and the request before the
// show, and the others hold what must have been observed afterwards. The rows below are filled in
// by position, so a field that is moved or inserted here shifts the values in all of them.
struct RewardedCase {
    const char* name;
    bool chartboostVideo;
    CachingAdClient::VideoOutcome chartboostOutcome;
    bool chartboostRewardedEnabled;
    bool engineVideo;
    VideoAds::ShowResult engineOutcome;
    std::string placement;
    // An empty value and false both mean that the caller hears false, and they differ in timing:
    // NoNetworkReady hears it before ShowRewardedAds returns, EngineVideoSkipped only once frames
    // have been stepped.
    std::optional<bool> expected; // none: the answer is at once
    // Entries read kind:placement:network in the order they were heard. An empty placement leaves
    // nothing between the colons, as in "start::TarvoAds".
    std::vector<std::string> events;
    // The screen's names are not the hub's: an advert reported as Chartboost is on screen as
    // "CachingAds", and one reported as TarvoAds as "VideoAds".
    const char* shownOn;     // the network that had the screen, or "" when none did
    // An empty string turns this check off in the test body.
    const char* engineLabel; // the placement the engine's package was asked for, or ""
};

// Test names in the output, not the bytes of the case.
void PrintTo(const RewardedCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }

// WithParamInterface adds GetParam to the plain fixture, which the TEST_F tests below use without
// a parameter.
class RewardedTableTest : public AdFixture, public ::testing::WithParamInterface<RewardedCase> {};

// Scripts both networks from the row, makes a single request, and then compares the answers, the
// hub's events, the screen and the engine package's placement. The order matters: everything has
// to be scripted before the show, because the network is chosen inside that call.
TEST_P(RewardedTableTest, ReachesTheFirstReadyNetworkAndAnswersOnce) {
    const RewardedCase& c = GetParam();
    Engine::AdNetworks& ads = Networks();
    // Readiness is set for both networks in every row, also when it is false, so no row depends on
    // what the fixture left cached.
    ads.cachingAds.SetCached(Engine::AdKind::RewardedVideo, ChartboostProxy::DefaultLocation,
                             c.chartboostVideo);
    ads.cachingAds.videoOutcome = c.chartboostOutcome;
    // Switching Chartboost off has to beat a cached video: ChartboostSwitchedOffFallsThrough has
    // one ready and must still land on the engine's package.
    Vexo::Ad::ChartboostAdService::Instance.SetRewardedAdsEnabled(c.chartboostRewardedEnabled);
    ads.videoAds.SetReady(c.engineVideo);
    ads.videoAds.outcome = c.engineOutcome;
    std::string shownOn;
    // The advert has left the screen by the time the checks run, so its network is noted while it
    // goes up. The notice with showing false is ignored, or the name could not be told from a
    // later state.
    ads.screen.SetHook([&](const Engine::ShownAdvert& advert, bool showing) {
        if (showing) shownOn = advert.network;
    });

    Answers answers;
    AdManager::ShowRewardedAds(c.placement, answers.Callback());
    if (!c.expected) {
        // No frame has been stepped yet, so an answer that came late would leave the list empty
        // and fail here.
        ASSERT_EQ(answers.given, std::vector<bool>{false}) << "no network: answered inside the call";
    } else {
        // This holds for failures too: ChartboostFailsToPlay never gets the screen, yet its false
        // must not arrive inside the call.
        EXPECT_TRUE(answers.given.empty()) << "a network answers on a later frame";
        // A completion and its close fall on separate frames, so two frames play the longest
        // script; the others give a surplus answer time to show up.
        Steps(4);
        // The whole list is compared, so a second answer fails as surely as a wrong one: {true,
        // true} is not {true}.
        ASSERT_EQ(answers.given, std::vector<bool>{*c.expected});
    }
    EXPECT_EQ(Events(), c.events);
    EXPECT_EQ(shownOn, c.shownOn);
    // Tests the first character, because comparing the pointer with "" would compare addresses.
    if (*c.engineLabel != '\0') {
        EXPECT_EQ(ads.videoAds.LastPlacement(), c.engineLabel);
    }
    // Whatever the outcome, even a completion that no close follows, the screen must be free for
    // the next advert.
    EXPECT_FALSE(ads.screen.Busy());
}

using O = CachingAdClient::VideoOutcome;
using R = VideoAds::ShowResult;

// Columns: Chartboost video, its outcome, its rewarded flag; the engine package's video, its
// result; the placement; the answer (none: at once, false); the hub's events; the network
// that had the screen; the placement the engine package was asked for.
// clang-format off
const RewardedCase kRewardedCases[] = {
    {"BothReadyChartboostFirst", true, O::CompletedThenClosed, true, true, R::Finished, "revive", true,
     {"start:revive:Chartboost", "complete:revive:Chartboost"}, "CachingAds", ""},
    {"OnlyEnginePackagePlacementPassedThrough", false, O::CompletedThenClosed, true, true, R::Finished, "highlight", true,
     {"start:highlight:TarvoAds", "complete:highlight:TarvoAds"}, "VideoAds", "highlight"},
    {"EmptyPlacementTakesTheDefault", false, O::CompletedThenClosed, true, true, R::Finished, "", true,
     {"start::TarvoAds", "complete::TarvoAds"}, "VideoAds", VideoAds::DefaultPlacement},
    {"ChartboostClosedEarly", true, O::Closed, true, true, R::Finished, "revive", false,
     {"start:revive:Chartboost", "skip:revive:Chartboost"}, "CachingAds", ""},
    {"ChartboostFailsToPlay", true, O::Dismissed, true, false, R::Finished, "revive", false,
     {"start:revive:Chartboost", "skip:revive:Chartboost"}, "", ""},
    {"ChartboostCompletesWithoutClose", true, O::Completed, true, false, R::Finished, "revive", true,
     {"start:revive:Chartboost", "complete:revive:Chartboost"}, "CachingAds", ""},
    {"EngineVideoSkipped", false, O::CompletedThenClosed, true, true, R::Skipped, "revive", false,
     {"start:revive:TarvoAds", "skip:revive:TarvoAds"}, "VideoAds", "revive"},
    {"EngineVideoFails", false, O::CompletedThenClosed, true, true, R::Failed, "revive", false,
     {"start:revive:TarvoAds", "skip:revive:TarvoAds"}, "", "revive"},
    {"ChartboostSwitchedOffFallsThrough", true, O::CompletedThenClosed, false, true, R::Finished, "revive", true,
     {"start:revive:TarvoAds", "complete:revive:TarvoAds"}, "VideoAds", "revive"},
    {"NoNetworkReady", false, O::CompletedThenClosed, true, false, R::Finished, "revive", std::nullopt,
     {"skip:revive:none"}, "", ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(ScriptedNetworks, RewardedTableTest, ::testing::ValuesIn(kRewardedCases),
                         [](const ::testing::TestParamInfo<RewardedCase>& info) {
                             // The result becomes part of the test's name, so row names must be
                             // unique and made of letters and digits.
                             return std::string(info.param.name);
                         });

using RewardedTest = AdFixture;

// Steps through the two network events one frame at a time, to show that the first gives the
// answer and the second adds none.
TEST_F(RewardedTest, CompletedThenClosedGivesOneCallback) {
    Networks().cachingAds.SetCached(Engine::AdKind::RewardedVideo, ChartboostProxy::DefaultLocation, true);
    Answers answers;
    AdManager::ShowRewardedAds(AdManager::PLACEMENT_REVIVE, answers.Callback());
    Steps(1); // completed
    // The completion itself answers; the caller does not wait for the advert to close.
    EXPECT_EQ(answers.given, std::vector<bool>{true});
    EXPECT_TRUE(Networks().screen.Busy()) << "the close is still to come";
    Steps(1); // closed: nothing is pending any more
    Steps(3);
    EXPECT_EQ(answers.given, std::vector<bool>{true});
    EXPECT_EQ(Events(), (std::vector<std::string>{"start:revive:Chartboost", "complete:revive:Chartboost"}));
    // Both halves of the pending pair must be empty after the answer. One left behind could be
    // called by a later video's events and answer a request that is already settled.
    EXPECT_FALSE(ChartboostProxy::OnSuccess());
    EXPECT_FALSE(ChartboostProxy::OnFail());
}

// A refused second request must leave the first one's callbacks alone. Both callers use their own
// Answers, so an answer that goes to the wrong one is seen.
TEST_F(RewardedTest, SecondShowWhilePendingIsAnsweredAtOnceAndTheFirstKeepsItsAnswer) {
    Engine::AdNetworks& ads = Networks();
    ads.cachingAds.SetCached(Engine::AdKind::RewardedVideo, ChartboostProxy::DefaultLocation, true);
    Answers first;
    Answers second;
    AdManager::ShowRewardedAds(AdManager::PLACEMENT_REVIVE, first.Callback());
    // Another video arrives while the first plays; the network would replace the pending pair.
    ads.cachingAds.SetCached(Engine::AdKind::RewardedVideo, ChartboostProxy::DefaultLocation, true);
    AdManager::ShowRewardedAds(AdManager::PLACEMENT_HIGHLIGHT, second.Callback());
    // Checked before any frame is stepped: the refusal comes inside the second call, while the
    // first caller is still waiting.
    EXPECT_EQ(second.given, std::vector<bool>{false});
    EXPECT_TRUE(first.given.empty());
    Steps(3);
    EXPECT_EQ(first.given, std::vector<bool>{true});
    EXPECT_EQ(second.given, std::vector<bool>{false});
    // The refused request still tells its start and then its skip. Both fall between the first
    // video's start and completion, because they are sent inside the call and the completion comes
    // on a later frame.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"start:revive:Chartboost", "start:highlight:Chartboost",
                                        "skip:highlight:Chartboost", "complete:revive:Chartboost"}));
}

// Called without arguments, the show uses the placement "betweenLevel", as the event proves, and
// must cope with having no callback to answer.
TEST_F(RewardedTest, NoNetworkAndNoCallbackOnlyTellsTheSkip) {
    AdManager::ShowRewardedAds();
    EXPECT_EQ(Events(), std::vector<std::string>{"skip:betweenLevel:none"});
}

TEST_F(RewardedTest, AnotherVideoIsCachedAfterEachAnswer) {
    Engine::AdNetworks& ads = Networks();
    // With fill on, a cache request finds an advert; without it the refill this test waits for
    // would bring nothing.
    ads.cachingAds.script.fill = true;
    // The early close is the outcome chosen here, so the refill is shown not to depend on a
    // completed video.
    ads.cachingAds.videoOutcome = CachingAdClient::VideoOutcome::Closed;
    ads.cachingAds.SetCached(Engine::AdKind::RewardedVideo, ChartboostProxy::DefaultLocation, true);
    AdManager::ShowRewardedAds(AdManager::PLACEMENT_REVIVE, nullptr);
    EXPECT_FALSE(ChartboostProxy::HasVideo()) << "the shown video is spent";
    Steps(3);
    // The video was gone right after the show and nothing here calls SetCached again, so this one
    // was requested by the service itself.
    EXPECT_TRUE(ChartboostProxy::HasVideo());
}

// Turns one switch at a time, so that each change of the answer has a single cause.
TEST_F(RewardedTest, ReadinessAsksEveryNetworkAndHonoursEnabled) {
    Engine::AdNetworks& ads = Networks();
    EXPECT_FALSE(AdManager::IsRewardVideoReadyToShow());
    // Chartboost has nothing cached, so a true answer means that the question went on to the
    // engine's package.
    ads.videoAds.SetReady(true);
    EXPECT_TRUE(AdManager::IsRewardVideoReadyToShow(AdManager::PLACEMENT_HIGHLIGHT));
    Vexo::Ad::TarvoAdService::Instance.SetRewardedAdsEnabled(false);
    EXPECT_FALSE(AdManager::IsRewardVideoReadyToShow());
    // Switched on again before Enabled is touched; otherwise the next false could come from this
    // flag.
    Vexo::Ad::TarvoAdService::Instance.SetRewardedAdsEnabled(true);

    // Readiness honours Enabled; a show does not look at it.
    Vexo::Ad::AdService::Enabled = false;
    EXPECT_FALSE(AdManager::IsRewardVideoReadyToShow());
    Answers answers;
    AdManager::ShowRewardedAds(AdManager::PLACEMENT_REVIVE, answers.Callback());
    Steps(2);
    // The video made ready at the top is still there: asking for readiness does not use it up.
    EXPECT_EQ(answers.given, std::vector<bool>{true});
}

// A scheduler receiver that notes each call.
class Listener : public VexoBehaviour, public CallbackManagement::ICallbackReceiver {
public:
    // Method id and time of the calls, in the order they arrived.
    std::vector<std::pair<int, float>> calls;
    void OnCallback(int methodID, float time) override { calls.emplace_back(methodID, time); }
};

// The receiver form takes an object and two method ids in place of a callback. The first half
// checks the delivery, the second that an answer finding no receiver is dropped.
TEST_F(RewardedTest, ReceiverFormDeliversMethodIdsAndSkipsAReceiverThatIsGone) {
    Engine::AdNetworks& ads = Networks();
    Engine::SceneObject* object = Engine::SceneObject::Create("Listener");
    // The listener is a component of a scene object, so destroying that object takes the receiver
    // away as it would in the game.
    Listener& listener = *object->AddComponent<Listener>();
    ads.videoAds.SetReady(true);
    Vexo::Ad::TarvoAdService::Instance.ShowRewardedVideo(&listener, 7, 8, "revive");
    Steps(2);
    // The finished video delivers the first id, 7, with time 0, and the second id, 8, is not
    // called as well.
    EXPECT_EQ(listener.calls, (std::vector<std::pair<int, float>>{{7, 0.0f}}));

    ads.videoAds.SetReady(true);
    ads.videoAds.outcome = VideoAds::ShowResult::Skipped;
    Vexo::Ad::TarvoAdService::Instance.ShowRewardedVideo(&listener, 7, 8, "revive");
    // Destroyed after the show and before the frame that brings the answer. The listener reference
    // must not be used from here on, which is why nothing is read from it below.
    Engine::DestroyNow(object);
    Steps(2); // reaches nothing, and does not crash
    Vexo::Ad::TarvoAdService::Instance.ShowRewardedVideo(nullptr, 7, 8, "revive");
    Steps(2);
}

using InterstitialTest = AdFixture;

// The readiness question has a side effect that must survive: it also makes Chartboost fetch an
// advert, so stopping at the first network that says yes would break this.
TEST_F(InterstitialTest, ReadinessAsksChartboostToCacheEvenWhenAdMobHasOne) {
    LoadMobileInterstitial();
    // Taken after the load and compared as a difference, so requests made during set-up do not
    // count.
    const int before = Networks().cachingAds.CacheRequests(Engine::AdKind::Interstitial);
    EXPECT_TRUE(AdManager::IsInterstitialReadyToShow());
    EXPECT_EQ(Networks().cachingAds.CacheRequests(Engine::AdKind::Interstitial), before + 1);
}

// One list records all three shows: nothing for the first, then one advert for each of the other
// two.
TEST_F(InterstitialTest, ShowsTheFirstReadyNetworkAndNothingWithoutOne) {
    Engine::AdNetworks& ads = Networks();
    std::vector<std::string> shown;
    ads.screen.SetHook([&](const Engine::ShownAdvert& advert, bool showing) {
        if (showing) shown.push_back(advert.network);
    });
    AdManager::ShowInterstitial();
    Steps(1);
    EXPECT_TRUE(shown.empty());

    LoadMobileInterstitial();
    ads.cachingAds.SetCached(Engine::AdKind::Interstitial, ChartboostProxy::DefaultLocation, true);
    // Both networks are ready now. The first show takes Chartboost's advert, which is then spent,
    // so the second falls through to MobileAds.
    AdManager::ShowInterstitial();
    Steps(1);
    AdManager::ShowInterstitial();
    Steps(1);
    EXPECT_EQ(shown, (std::vector<std::string>{"CachingAds", "MobileAds"}));
}

// An interstitial can be shown once. The proxy has to drop it on the close, build another and load
// that, which takes two frames here.
TEST_F(InterstitialTest, MobileAdsBuildsAgainAfterAClose) {
    LoadMobileInterstitial();
    // Holding the pointer keeps the old object alive, so Destroyed can still be asked and its
    // address cannot be reused by the new one, which would spoil the comparison below.
    const std::shared_ptr<Engine::MobileInterstitial> first = Vexo::Ad::AdMobProxy::Intersitial();
    ASSERT_TRUE(Vexo::Ad::AdMobProxy::HasInterstitial());
    Vexo::Ad::AdMobProxy::ShowInterstitial();
    EXPECT_FALSE(Vexo::Ad::AdMobProxy::HasInterstitial());
    Steps(1); // closed: a new one loads
    EXPECT_NE(Vexo::Ad::AdMobProxy::Intersitial(), first);
    EXPECT_TRUE(first->Destroyed());
    // The replacement exists after the first frame but has not loaded; this frame loads it.
    Steps(1);
    EXPECT_TRUE(Vexo::Ad::AdMobProxy::HasInterstitial());
}

// HasInterstitial is more than a question here: with nothing loaded it starts a build, and the
// answer for that build comes a frame later. Adding or removing a call moves the frames on which
// the others turn true.
TEST_F(InterstitialTest, MobileAdsRecoversFromAnEmptyLoad) {
    // The start-up load found nothing; the network has adverts again later.
    Engine::AdNetworks& ads = Networks();
    EXPECT_FALSE(Vexo::Ad::AdMobProxy::HasInterstitial()) << "this question starts a new build";
    ads.mobileAds.script.fill = true;
    Steps(1);
    EXPECT_FALSE(Vexo::Ad::AdMobProxy::HasInterstitial()) << "that build loaded while nothing was there";
    Steps(1);
    // The second question started another build, and this one loaded with fill on.
    EXPECT_TRUE(Vexo::Ad::AdMobProxy::HasInterstitial());
}

TEST_F(InterstitialTest, TheAdUnitComesFromTheDeploymentSettings) {
    Engine::DeploymentSettings::SetForTests({{"ads.interstitialUnitId", "unit-7"}});
    // The settings are read once per game: a new one reads the changed value.
    host.reset();
    // The old host is reset first because a plain assignment would construct the new one while the
    // old still lives.
    host = std::make_unique<Engine::Host>();
    Vexo::Ad::AdMobProxy::Initialize();
    // Calling the close handler directly makes the proxy build an interstitial without one having
    // been shown.
    Vexo::Ad::AdMobProxy::HandleInterstitialClosed();
    ASSERT_NE(Vexo::Ad::AdMobProxy::Intersitial(), nullptr);
    EXPECT_EQ(Vexo::Ad::AdMobProxy::Intersitial()->UnitId(), "unit-7");
    // The settings outlive the host, so they are put back for the tests that follow.
    Engine::DeploymentSettings::ResetForTests();
}

// An advert is loaded first: readiness would be true without the switch, so the false can only
// come from Enabled.
TEST_F(InterstitialTest, EnabledFalseMakesReadinessFalse) {
    LoadMobileInterstitial();
    Vexo::Ad::AdService::Enabled = false;
    EXPECT_FALSE(AdManager::IsInterstitialReadyToShow());
}

} // namespace
} // namespace AdTests
