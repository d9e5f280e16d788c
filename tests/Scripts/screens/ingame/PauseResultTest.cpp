// The pause panel's row (which definitions show in which situation, its width, the pulsing
// revive, the sounds), its time-scale factor, and the result panel's timings on the frame clock.

#include "Engine/loop/Time.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/ui/Label.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/ui/effects/UIPulsing.h"
#include "Scripts/app/AdManager.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/scoring/ScoreController.h"
#include "Scripts/screens/ScreenFixture.h"
#include "Scripts/screens/ingame/PauseButton.h"
#include "Scripts/screens/ingame/PauseGUI.h"
#include "Scripts/screens/ingame/ResultGUI.h"
#include "support/RunBot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace GameTests {
namespace {

using Quabb::DependencyType;
using Quabb::GameState;
using Quabb::PauseButtonDefinition;
using Quabb::PauseButtonType;
using Quabb::UI::PauseGUI;
using Quabb::UI::ResultGUI;

// A video source under the test's control. It counts how often it is asked, so a test can tell a
// rule that was settled early from one that really looked for a video.
class CountingVideos : public Quabb::IRewardedVideos {
public:
    bool ready = false;
    int asked = 0;
    bool IsReady() override {
        ++asked;
        return ready;
    }
    // Nothing is played: the callback runs inside the call and reports success exactly when a
    // video was ready.
    void Show(std::string_view, std::function<void(bool)> onFinish) override { onFinish(ready); }
};

class PauseClicks : public Quabb::UI::IPauseButtonClickListener {
public:
    std::vector<PauseButtonType> clicks;
    // The listener is registered for as long as the object lives. The destructor has to take it
    // out again, or the event queue would keep a pointer to a local that is gone.
    PauseClicks() { Quabb::EventQueue::PauseButtonClickListeners().Add(this); }
    ~PauseClicks() override { Quabb::EventQueue::PauseButtonClickListeners().Remove(this); }
    void OnPauseButtonClicked(PauseButtonType type) override { clicks.push_back(type); }
};

PauseButtonDefinition Definition(std::vector<std::pair<DependencyType, bool>> dependencies) {
    PauseButtonDefinition definition;
    // Creates the list before the loop fills it. An empty argument therefore gives a definition
    // with an empty list of conditions, not one without a list.
    definition.Dependencies.emplace();
    for (const auto& [kind, isTrue] : dependencies) {
        auto dependency = std::make_shared<Quabb::PauseDependency>();
        dependency->Dependency = kind;
        dependency->IsTrue = isTrue;
        definition.Dependencies->push_back(dependency);
    }
    return definition;
}

class PauseResultTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Passes the address of a member, so the source exists for the whole test body. It is set
        // after the fixture's own set-up, and each test then only switches its ready flag.
        Quabb::AdManager::SetRewardedVideos(&videos);
    }
    // The value starts at 0, which is also the factor of a paused game. A returned 0 therefore
    // does not prove that a factor is set; the caller has to check the flag as well.
    static float PauseFactor(bool& present) {
        float value = 0.0f;
        GameManager::GetTimeScaleModifier(Quabb::AppController::TIMESCALE_PAUSESTATE, present, value);
        return value;
    }
    CountingVideos videos;
};

TEST_F(PauseResultTest, ADefinitionShowsWhenEachOfItsDependenciesHolds) {
    using D = DependencyType;
    struct Case {
        const char* name;
        // The bool is the state the dependency asks for, not the current one: {FirstDeath, false}
        // asks for a death that is not the first.
        std::vector<std::pair<D, bool>> dependencies;
        bool pauseMode, firstDeath, endless, fromVideo, videoReady;
        bool shown;
        // How often the rule may ask for a video. Either value of FirstDeath needs one to be
        // ready, but in pause mode the rule fails before it asks, so the count is 0 there.
        int adQueries;
    };
    // Dependencies are checked in order and the first failure ends the check. With EndlessMode
    // before FirstDeath and endless off, the definition is rejected without asking for a video,
    // although one is ready.
    const Case cases[] = {
        {"no dependencies", {}, false, false, false, false, false, true, 0},
        {"first death, video ready", {{D::FirstDeath, true}}, false, true, false, false, true, true, 1},
        {"first death, no video", {{D::FirstDeath, true}}, false, true, false, false, false, false, 1},
        {"opened by the pause button", {{D::FirstDeath, true}}, true, true, false, false, true, false, 0},
        {"a later death, video ready", {{D::FirstDeath, false}}, false, false, false, false, true, true, 1},
        {"a later death, no video", {{D::FirstDeath, false}}, false, false, false, false, false, false, 1},
        {"first dependency fails first",
         {{D::EndlessMode, true}, {D::FirstDeath, true}},
         false,
         true,
         false,
         false,
         true,
         false,
         0},
        {"endless", {{D::EndlessMode, true}}, false, false, true, false, false, true, 0},
        {"after a revive: wants a video", {{D::AfterVideo, true}}, true, false, false, true, false, true, 0},
        {"after a revive: not in pause", {{D::PauseState, false}}, true, false, false, true, false, false, 0},
        {"unknown kinds are ignored",
         {{static_cast<D>(3), true}, {D::None, true}},
         false,
         false,
         false,
         false,
         false,
         true,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These flags are shared by the whole game, so each pass sets all four; a value left from
        // the case before would change the result.
        GameState::IsPauseMode = c.pauseMode;
        GameState::IsFirstDeath = c.firstDeath;
        GameState::IsEndlessMode = c.endless;
        GameState::IsFromVideo = c.fromVideo;
        videos.ready = c.videoReady;
        videos.asked = 0;
        EXPECT_EQ(PauseGUI::IsShown(Definition(c.dependencies)), c.shown);
        EXPECT_EQ(videos.asked, c.adQueries);
    }
}

TEST_F(PauseResultTest, TheRowIsBuiltFromTheDefinitionsAndSizesItsBackground) {
    PauseClicks clicks;
    // Paused by the player: exit, restart and continue; the revive needs a death.
    GameState::IsPauseMode = true;
    PauseGUI* pause = PauseGUI::Instance();
    pause->Show();
    EXPECT_TRUE(GameState::IsPaused());
    EXPECT_EQ(pause->ShownButtons(), 3);
    // Each button adds 300 to a margin of 50: three buttons give 3 * 300 + 50 = 950, and an empty
    // row gives the 50 expected at the end of this test.
    EXPECT_FLOAT_EQ(pause->BackgroundRT.Get()->SizeDelta().x, 950.0f);
    Quabb::UI::PauseButtonPool* pool = pause->Pool.Get();
    EXPECT_EQ(pool->GetControl(0)->ButtonText.Get()->Text(), "Exit");
    EXPECT_EQ(pool->GetControl(2)->ButtonText.Get()->Text(), "Continue");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pool->GetControl(i)->Owner().GetComponent<UIPulsing>()->Enabled());
    // Only the difference is checked, so a button sound that is already playing does not disturb
    // the test.
    const int before = PlayingCount("Assets/SFX/button.wav");
    pool->GetControl(1)->OnClick();
    EXPECT_EQ(clicks.clicks, std::vector<PauseButtonType>{PauseButtonType::Restart});
    EXPECT_EQ(PlayingCount("Assets/SFX/button.wav"), before + 1);
    // The close control goes on without the button sound.
    pause->OnCloseButtonClicked();
    EXPECT_EQ(clicks.clicks.back(), PauseButtonType::Continue);
    EXPECT_EQ(PlayingCount("Assets/SFX/button.wav"), before + 1);

    // A first death with a video ready: the revive pulses, on unscaled time.
    pause->Hide();
    StepSeconds(0.5f);
    // Hide has also cleared IsPauseMode, and this second show depends on it: with the mode still
    // on, the FirstDeath rule would refuse the revive even with a video ready.
    GameState::IsFirstDeath = true;
    videos.ready = true;
    pause->Show();
    ASSERT_EQ(pause->ShownButtons(), 3);
    EXPECT_EQ(pool->GetControl(2)->ButtonText.Get()->Text(), "Revive");
    // This is the control that read "Continue" in the first row. The pool reuses it, so the
    // pulsing has to be set anew for each row and not only when a control is created.
    const UIPulsing* pulsing = pool->GetControl(2)->Owner().GetComponent<UIPulsing>();
    EXPECT_TRUE(pulsing->Enabled());
    EXPECT_TRUE(pulsing->Unscaled);
    // The pool grew to the longest row only.
    EXPECT_EQ(pool->Count(), 3);

    // Nothing shown: the background keeps its margin.
    std::shared_ptr<Quabb::ColorDatabase> db = Quabb::ColorDatabase::Instance();
    db->PauseButtons->clear();
    // Builds the row again from the emptied definitions while the panel is still up, so the old
    // three buttons must no longer count.
    pause->Initialize();
    EXPECT_EQ(pause->ShownButtons(), 0);
    EXPECT_FLOAT_EQ(pause->BackgroundRT.Get()->SizeDelta().x, 50.0f);
}

TEST_F(PauseResultTest, ThePauseFactorStaysWhileThePanelIsUp) {
    GameState::IsPauseMode = true;
    PauseGUI* pause = PauseGUI::Instance();
    pause->Show();
    bool present = false;
    EXPECT_FLOAT_EQ(PauseFactor(present), 0.0f);
    EXPECT_TRUE(present);
    // The factor of 0 brings the whole game clock to a stop, so whatever moves on the panel needs
    // unscaled time.
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);

    pause->Hide();
    // The pause flags fall as soon as Hide is called. The removal of the factor is checked only
    // half a second later, because it may wait for the hide animation.
    EXPECT_FALSE(GameState::IsPaused());
    EXPECT_FALSE(GameState::IsPauseMode);
    StepSeconds(0.5f);
    PauseFactor(present);
    EXPECT_FALSE(present);

    // Hidden and shown again within the hide animation: the factor stays.
    pause->Show();
    Step(2);
    pause->Hide();
    Step(2);
    pause->Show();
    // Half a second was enough above for the factor to go after a hide. Waiting 0.6 s here would
    // thus reveal a removal that the earlier Hide started and the new Show failed to cancel.
    StepSeconds(0.6f);
    PauseFactor(present);
    EXPECT_TRUE(present);
}

class ResultTimingTest : public PauseResultTest {
protected:
    // Frames from the panel's show to the start of the score count, at 1/64 s a frame.
    float TimeToCounter(int stars, int score) {
        Quabb::ScoreController& scores = Quabb::ScoreController::Instance();
        scores.Score(score);
        scores.StarCount(stars);
        // The best score to beat in these tests: 800 is a new best, while 500 only equals it.
        scores.OldScore = 500;
        ResultGUI* result = ResultGUI::Instance();
        const float shown = Engine::Time::TimeSinceStart();
        result->Show();
        // A negative start time means that the count has not begun. The limit of 200 frames, a
        // little over three seconds, ends the loop if it never does; the result is then negative
        // and fails the caller's lower bound.
        for (int frame = 0; frame < 200 && result->CounterStartTime() < 0.0f; ++frame)
            Step();
        return result->CounterStartTime() - shown;
    }
};

TEST_F(ResultTimingTest, OneTwoAndThreeStarsCountAfterTheirFills) {
    Step();
    const float frame = 1.0f / 64.0f;
    struct Case {
        int stars;
        float wait;
        bool fill2, fill3;
    };
    // A first wait of 0.3 s, then 0.21 s for each star and 0.09 s at the end: 0.6 s for one star,
    // 0.81 s for two and 1.02 s for three.
    const Case cases[] = {{1, 0.3f + 0.21f + 0.09f, false, false},
                          {2, 0.3f + 0.21f + 0.21f + 0.09f, true, false},
                          {3, 0.3f + 0.21f + 0.21f + 0.21f + 0.09f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        const float waited = TimeToCounter(c.stars, 800);
        // Each wait ends on the first frame past it, then one frame more.
        EXPECT_GE(waited, c.wait + frame - 1e-4f);
        // Waits are checked once a frame, so each can run over a little and the overruns add up.
        // Five frames are about 0.078 s, which lets three stars take up to about 1.098 s.
        EXPECT_LE(waited, c.wait + 5.0f * frame);
        ResultGUI* result = ResultGUI::Instance();
        EXPECT_TRUE(result->Star1Fill.Get()->Owner().OwnActive());
        EXPECT_EQ(result->Star2Fill.Get()->Owner().OwnActive(), c.fill2);
        EXPECT_EQ(result->Star3Fill.Get()->Owner().OwnActive(), c.fill3);
        // Longer than the half second of the count, so the final number, the best line and the end
        // of the sound can all be checked at once.
        StepSeconds(0.6f);
        EXPECT_EQ(result->ScoreText.Get()->Text(), "800");
        EXPECT_TRUE(result->BestText.Get()->OwnActive());
        EXPECT_EQ(result->BestText.Get()->GetComponent<Engine::Label>()->Text(),
                  LanguageManager::Get("your_best", std::vector<std::string>{"800"}));
        EXPECT_EQ(PlayingCount("Assets/SFX/digital_counter.wav"), 0);
    }
}

TEST_F(ResultTimingTest, TheScoreCountsUpOverHalfASecondAndNoBestWhenEqual) {
    Step();
    // The helper sets the old score to 500 as well, so this run ties with it, and a tie must not
    // show the best line.
    TimeToCounter(1, 500);
    ResultGUI* result = ResultGUI::Instance();
    EXPECT_EQ(PlayingCount("Assets/SFX/digital_counter.wav"), 1);
    StepSeconds(0.25f);
    const int midway = std::stoi(result->ScoreText.Get()->Text());
    // Halfway through the count the bounds only ask for a number clearly on its way. They do not
    // fix the exact value, which depends on the frame and on how the count runs.
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 500);
    StepSeconds(0.4f);
    EXPECT_EQ(result->ScoreText.Get()->Text(), "500");
    EXPECT_FALSE(result->BestText.Get()->OwnActive());
    // The counter's own play is stopped; a zero score ends at "0".
    EXPECT_EQ(PlayingCount("Assets/SFX/digital_counter.wav"), 0);
    // The same panel is used again, so this also checks that the "500" of the previous run does
    // not stay on screen.
    TimeToCounter(1, 0);
    StepSeconds(0.6f);
    EXPECT_EQ(result->ScoreText.Get()->Text(), "0");
}

} // namespace
} // namespace GameTests
