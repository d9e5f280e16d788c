// The advertisement and rating gates of each main-menu build: the interstitial after a story
// map once more than 3 maps are done, the rate prompt's occasion once more than 5 are.

#include "support/GameFixture.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/services/ads/AdNetworks.h"
#include "ExternalShared/services/ad/AdMobProxy.h"
#include "ExternalShared/services/rate/RateHelper.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/app/AppController.h"

#include <ostream>
#include <string>

namespace GameTests {
namespace {

using Quabb::AppController;

struct GateCase {
    const char* name;
    int completed;
    int currentLevel;
    bool interstitialReady;
    bool interstitialShown;
    bool rateTried;
};

// Test names in the output, not the bytes of the case.
void PrintTo(const GateCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }

class MainMenuGatesTest : public GameFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(MainMenuGatesTest, EachBuildOfTheMenuRunsBothGates) {
    const GateCase& c = GetParam();
    Engine::AdNetworks& ads = Engine::AdNetworks::Current();
    ads.mobileAds.script.fill = c.interstitialReady;
    Vexo::Ad::AdMobProxy::Initialize();
    for (int i = 0; i < 8; ++i)
        host->Step(0.25f); // two seconds pass
    for (int id = 0; id < c.completed; ++id)
        Quabb::QuabbDataController::MarkLevelCompleted(id, 1000, 3);
    AppController::CurrentLevel = c.currentLevel;
    AppController& app = *Engine::SceneObject::Create("App")->AddComponent<AppController>();
    const int countBefore = RateHelper::Instance()->CurrentEventCount;

    // The menu's button row comes from its template.
    Quabb::RegisterScriptsTemplates();
    app.InitMainMenu();
    EXPECT_EQ(ads.screen.Busy(), c.interstitialShown);
    EXPECT_EQ(app.TimeOfLastAd, c.interstitialShown ? 2 : 0);
    EXPECT_EQ(RateHelper::Instance()->CurrentEventCount - countBefore, c.rateTried ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Gates, MainMenuGatesTest,
                         ::testing::Values(GateCase{"ThreeMapsNoInterstitial", 3, 0, true, false, false},
                                           GateCase{"FourMapsAfterAStoryMap", 4, 0, true, true, false},
                                           GateCase{"FirstArrivalFromTheLogo", 4, -1, true, false, false},
                                           GateCase{"NothingLoaded", 4, 0, false, false, false},
                                           GateCase{"FiveMapsNoRatePrompt", 5, 2, true, true, false},
                                           GateCase{"SixMapsTriesTheRatePrompt", 6, 2, false, false, true}),
                         [](const ::testing::TestParamInfo<GateCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace GameTests
