// The finger hint over the action bar and the highlight offer of a story map's start: when the
// offer shows and goes, what its video does, and where the finger points and when it hides.

#include "Engine/objects/RectangleTransform.h"
#include "Engine/ui/PushButton.h"
#include "Scripts/app/AdManager.h"
#include "Scripts/app/GameState.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/scoring/ActionbarLayout.h"
#include "Scripts/screens/QuabbButton.h"
#include "Scripts/screens/ScreenFixture.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"
#include "Scripts/screens/ingame/FingerGUI.h"
#include "Scripts/screens/ingame/HighlightPromoGUI.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace GameTests {
namespace {

using Quabb::EventQueue;
using Quabb::GameState;
using Quabb::PlayerForms;
using Quabb::UI::ActionbarGUI;
using Quabb::UI::FingerGUI;
using Quabb::UI::HighlightPromoGUI;

// Videos that are ready for the named placements and answer when the test says so.
class ScriptedVideos : public Quabb::IRewardedVideos {
public:
    std::vector<std::string> readyFor;
    std::vector<std::string> shown;
    std::function<void(bool)> pending;
    bool IsReady() override { return !readyFor.empty(); }
    bool IsReadyFor(std::string_view placement) override {
        for (const std::string& name : readyFor)
            if (name == placement) return true;
        return false;
    }
    void Show(std::string_view placement, std::function<void(bool)> onFinish) override {
        shown.emplace_back(placement);
        pending = std::move(onFinish);
    }
    void Answer(bool watched) {
        std::function<void(bool)> answer = std::move(pending);
        pending = nullptr;
        if (answer) answer(watched);
    }
};

BufferedList<PlayerForms> Forms(std::vector<PlayerForms> forms) {
    BufferedList<PlayerForms> list(10);
    for (PlayerForms form : forms)
        list.Add(form);
    return list;
}

class HintScreensTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        Quabb::AdManager::SetRewardedVideos(&videos);
        videos.readyFor = {"highlight"};
        offer = HighlightPromoGUI::Instance();
        offer->Initialize();
    }
    void TearDown() override {
        offer->Release();
        if (FingerGUI::Initialized()) FingerGUI::Instance()->Release();
        ScreenFixture::TearDown();
    }
    // A story map's bar showing the humanoid and the fish.
    ActionbarGUI& Bar() {
        ActionbarGUI* bar = ActionbarGUI::CreateGUI("GUI/ActionbarGUI");
        bar->InitGUI(nullptr);
        bar->ShowGUI(false);
        Quabb::ActionbarLayout::HideUnused = true;
        EventQueue::NotifyOnAvailablePlayerFormsChanged(Forms({PlayerForms::Humanoid, PlayerForms::Fish}));
        // Laid out on the screen.
        Step(2);
        return *bar;
    }

    ScriptedVideos videos;
    HighlightPromoGUI* offer = nullptr;
};

TEST_F(HintScreensTest, TheOfferShowsOnlyAtAStorySpawnWithoutTheHighlightWhileAVideoIsReady) {
    struct Case {
        const char* name;
        int index;
        bool endless;
        bool highlight;
        std::vector<std::string> ready;
        bool shown;
    };
    const Case cases[] = {
        {"spawn at the start", 0, false, false, {"highlight"}, true},
        {"revive later on", 4, false, false, {"highlight"}, false},
        {"endless run", 0, true, false, {"highlight"}, false},
        {"highlight already on", 0, false, true, {"highlight"}, false},
        {"no video ready", 0, false, false, {}, false},
        {"a video for another placement only", 0, false, false, {"revive"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offer->Hide();
        GameState::IsEndlessMode = c.endless;
        GameState::hasHighlight(c.highlight);
        videos.readyFor = c.ready;
        EventQueue::NotifyOnCurrentPlatformIndexChanged(c.index);
        EXPECT_EQ(offer->IsShown(), c.shown);
    }
}

TEST_F(HintScreensTest, TheOfferGoesWhenTheCharacterTouchesTheStartPlatform) {
    EventQueue::NotifyOnCurrentPlatformIndexChanged(0);
    ASSERT_TRUE(offer->IsShown());
    StepSeconds(0.5f);
    EXPECT_TRUE(offer->Herp.Get()->isVisible());
    // The fall begins in the air.
    EventQueue::NotifyOnLandedStateChangedListener(false);
    EXPECT_TRUE(offer->IsShown());
    EventQueue::NotifyOnLandedStateChangedListener(true);
    EXPECT_FALSE(offer->IsShown());
    StepSeconds(0.5f);
    EXPECT_FALSE(offer->Herp.Get()->isVisible());
    // Released, it no longer answers a spawn.
    offer->Release();
    EventQueue::NotifyOnCurrentPlatformIndexChanged(0);
    EXPECT_FALSE(offer->IsShown());
}

TEST_F(HintScreensTest, AWatchedVideoSwitchesTheHighlightOnAndAFailedOneChangesNothing) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "failed");
        GameState::hasHighlight(false);
        GameState::IsFromVideo = false;
        EventQueue::NotifyOnCurrentPlatformIndexChanged(0);
        ASSERT_TRUE(offer->IsShown());
        StepSeconds(0.5f);
        // The themed button answers through its face.
        offer->Button.Get()->Button.Get()->Press();
        ASSERT_EQ(videos.shown, std::vector<std::string>{"highlight"});
        videos.shown.clear();
        // Nothing is decided before the video answers.
        EXPECT_FALSE(GameState::hasHighlight());
        videos.Answer(watched);
        EXPECT_FALSE(offer->IsShown());
        EXPECT_EQ(GameState::hasHighlight(), watched);
        // The run does not count as one after a revive video.
        EXPECT_FALSE(GameState::IsFromVideo);
    }
}

TEST_F(HintScreensTest, TheFingerPointsAtTheAnnouncedFormWhileTheHighlightIsOn) {
    ActionbarGUI& bar = Bar();
    FingerGUI* finger = FingerGUI::Instance();
    finger->Initialize();
    const Quabb::UI::ActionbarGUIButtonBase* fish = bar.GetFirstButton(Forms({PlayerForms::Fish}));
    ASSERT_NE(fish, nullptr);
    EventQueue::NotifyOnPlayerFormChanged(PlayerForms::None, PlayerForms::Humanoid, false);

    // Without the highlight the assist's announcement hides the finger.
    EventQueue::NotifyOnHighlightFormChanged(true, Forms({PlayerForms::Fish}));
    EXPECT_FALSE(finger->Owner().ActiveInTree());

    GameState::hasHighlight(true);
    EventQueue::NotifyOnHighlightFormChanged(true, Forms({PlayerForms::Fish}));
    ASSERT_TRUE(finger->Owner().ActiveInTree());
    EXPECT_EQ(finger->nextButton(), fish);
    const Engine::Vector2 at = fish->ScreenFraction();
    EXPECT_EQ(finger->RT.Get()->AnchorMin(), at);
    EXPECT_EQ(finger->RT.Get()->AnchorMax(), at);
    EXPECT_GT(at.x, 0.5f) << "the fish sits in the bar's last slot";
    EXPECT_LT(at.y, 0.25f);

    // A form whose button is not on the bar leaves the finger where it was.
    EventQueue::NotifyOnHighlightFormChanged(true, Forms({PlayerForms::Balloon}));
    EXPECT_TRUE(finger->Owner().ActiveInTree());
    EXPECT_EQ(finger->nextButton(), fish);

    // The player follows the hint: the finger goes.
    EventQueue::NotifyOnPlayerFormChanged(PlayerForms::Humanoid, PlayerForms::Fish, true);
    EXPECT_FALSE(finger->Owner().ActiveInTree());
    EXPECT_EQ(finger->nextButton(), nullptr);
    // Already in the right form: no finger.
    EventQueue::NotifyOnHighlightFormChanged(true, Forms({PlayerForms::Fish}));
    EXPECT_FALSE(finger->Owner().ActiveInTree());

    // A death and a hint taken away hide it too.
    EventQueue::NotifyOnHighlightFormChanged(true, Forms({PlayerForms::Humanoid}));
    ASSERT_TRUE(finger->Owner().ActiveInTree());
    EventQueue::NotifyOnPlayerDied({}, Quabb::PlatformTypes::Water, PlayerForms::Fish);
    EXPECT_FALSE(finger->Owner().ActiveInTree());
    EventQueue::NotifyOnHighlightFormChanged(true, Forms({PlayerForms::Humanoid}));
    ASSERT_TRUE(finger->Owner().ActiveInTree());
    EventQueue::NotifyOnHighlightFormChanged(false, Forms({}));
    EXPECT_FALSE(finger->Owner().ActiveInTree());
}

// 100 units above its point and down to it in one second of real time, then up again.
TEST_F(HintScreensTest, TheFingerBobsOverItsPointOneSecondEachWay) {
    FingerGUI* finger = FingerGUI::Instance();
    finger->Show(0.25f, 0.125f);
    Engine::RectangleTransform* rect = finger->RT.Get();
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 100.0f);
    const float quarter = 100.0f * std::sin(0.5f * FingerGUI::multiplier);
    struct Sample {
        int frames;
        float y;
    };
    // Frames of 1/64 s from the show on.
    const Sample samples[] = {{32, quarter}, {64, 0.0f}, {96, quarter}, {128, 100.0f}, {160, quarter}};
    int stepped = 0;
    for (const Sample& sample : samples) {
        Step(sample.frames - stepped);
        stepped = sample.frames;
        EXPECT_NEAR(rect->AnchoredPosition().y, sample.y, 2.0f) << "after " << sample.frames << " frames";
        EXPECT_EQ(rect->AnchoredPosition().x, 0.0f);
    }
    finger->Hide();
    EXPECT_EQ(finger->GetTransform().LocalScale(), Engine::Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(finger->Owner().ActiveInTree());
}

} // namespace
} // namespace GameTests
