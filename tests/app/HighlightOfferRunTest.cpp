// The highlight offer in a played run: shown during the spawn fall while the simulated
// networks hold a rewarded video, a tap on it (through the pointer) plays the video, and the
// watched video switches the form hint on for the visit.

#include "AppFixture.h"

#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/services/ads/AdNetworks.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/services/ad/ChartboostProxy.h"
#include "Scripts/screens/QuabbButton.h"
#include "Scripts/screens/ingame/FingerGUI.h"
#include "Scripts/screens/ingame/HighlightPromoGUI.h"
#include "support/TestOutput.h"

namespace AppTests {
namespace {

using Quabb::AppController;
using Quabb::GameState;
using Quabb::PlayerController;
using Quabb::UI::HighlightPromoGUI;

class HighlightOfferRunTest : public PlayedRunTest {
protected:
    // Into map `id` until its game scene has loaded; the character is still in the air.
    void Enter(int id) {
        host->Boot();
        ASSERT_TRUE(RunUntilScene("MainMenu"));
        AppController::LoadMap(id);
        ASSERT_TRUE(RunUntilScene("GameScene"));
    }
};

TEST_F(HighlightOfferRunTest, AWatchedVideoFromTheOfferSwitchesTheHintOn) {
    Engine::AdNetworks& ads = Engine::AdNetworks::Of(*host);
    ads.cachingAds.SetCached(Engine::AdKind::RewardedVideo, Vexo::Ad::ChartboostProxy::DefaultLocation, true);
    Enter(1);
    ASSERT_TRUE(HighlightPromoGUI::Initialized());
    HighlightPromoGUI* offer = HighlightPromoGUI::Instance();
    ASSERT_TRUE(StepUntil([&] { return offer->IsShown(); }, 200));
    Step(30);
    PlayerController& player = *PlayerController::Instance();
    EXPECT_FALSE(player.isLanded()) << "the offer belongs to the spawn fall";
    EXPECT_TRUE(
        Engine::WritePng(host->Draw().ScreenBuffer(), TestSupport::OutputPath("quabb_highlight_offer.png")));

    // A tap on the themed button's face.
    Tap(offer->Button.Get()->Button.Get()->Owner());
    ASSERT_TRUE(StepUntil([] { return GameState::hasHighlight(); }, 900));
    EXPECT_FALSE(offer->IsShown());
    EXPECT_FALSE(GameState::IsFromVideo);
    // The assist announces the next platform's form; the finger points at its button.
    ASSERT_TRUE(StepUntil(
        [] {
            return Quabb::UI::FingerGUI::Initialized() &&
                   Quabb::UI::FingerGUI::Instance()->Owner().ActiveInTree();
        },
        3000));
    Step(20);
    EXPECT_TRUE(
        Engine::WritePng(host->Draw().ScreenBuffer(), TestSupport::OutputPath("quabb_highlight_finger.png")));
}

TEST_F(HighlightOfferRunTest, NoVideoReadyNoOffer) {
    Enter(1);
    HighlightPromoGUI* offer = HighlightPromoGUI::Instance();
    PlayerController& player = *PlayerController::Instance();
    ASSERT_TRUE(StepUntil([&] { return offer->IsShown() || player.isLanded(); }, 400));
    EXPECT_FALSE(offer->IsShown());
}

} // namespace
} // namespace AppTests
