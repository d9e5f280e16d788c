// The run's HUD: the score digit cells, the gap timer, the story progress and the endless
// distance, the level's best.

#include "Engine/objects/RectangleTransform.h"
#include "Engine/ui/Label.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "ExternalShared/ui/widgets/ProgressBar.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/ImageContainer.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/endless/EndlessModeController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/screens/ScreenFixture.h"
#include "Scripts/screens/ingame/IngameGUI.h"
#include "Scripts/screens/ingame/ProgressbarGUI.h"
#include "Scripts/screens/ingame/ScoreGUI.h"
#include "support/RunBot.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace GameTests {
namespace {

using Quabb::EventQueue;
using Quabb::UI::IngameGUI;
using Quabb::UI::ProgressbarGUI;
using Quabb::UI::ScoreGUI;

// Reads the size that the board gave the label's own rectangle, so the tests can check the cell
// layout separately from the text in it.
float Width(const Engine::Ref<Engine::Label>& label) {
    return label.Get()->Owner().GetRectangleTransform()->SizeDelta().x;
}

class HudTest : public ScreenFixture {};

TEST_F(HudTest, TheScoreFillsAFixedRowOfDigitCells) {
    ScoreGUI* score = ScoreGUI::CreateGUI("GUI/ScoreGUI");
    score->ShowGUI(false);
    // The maximum sets the number of cells: 12000 has five digits, so there are five cells. The
    // slash behind the maximum is part of the text but takes no cell.
    score->InitializeMaxGUI(12000);
    EXPECT_EQ(score->maxCharCount(), 5);
    EXPECT_EQ(score->MaxText.Get()->Text(), "12000/");
    // Until a score arrives, all five cells are inactive zeros. The first score event, even one of
    // 0, moves a cell to the active label and leaves four zeros.
    EXPECT_EQ(score->InactiveText.Get()->Text(), "00000");
    const float cell = score->widthForCharacter();
    ASSERT_GT(cell, 0.0f);
    struct Case {
        int score;
        const char* inactive;
        const char* active;
    };
    // The two texts together have five characters in each case, as 350 gives "00" and "350". The 7
    // after 12000 checks that a shorter score gives cells back and that no old digits remain.
    const Case cases[] = {{0, "0000", "0"}, {350, "00", "350"}, {12000, "", "12000"}, {7, "0000", "7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // A possible score is put up again in each pass. Without it the empty text expected at the
        // end of the pass would already be there from the pass before and would prove nothing.
        EventQueue::NotifyOnPossibleChanged(640);
        EXPECT_EQ(score->CurrentScoreText.Get()->Text(), "640");
        EventQueue::NotifyOnScoreChanged(c.score);
        EXPECT_EQ(score->InactiveText.Get()->Text(), c.inactive);
        EXPECT_EQ(score->ActiveText.Get()->Text(), c.active);
        const float active = static_cast<float>(std::string(c.active).size());
        // Widths follow the digit count and add up to five cells: 350 takes three for the active
        // label and leaves two for the inactive one. At 12000 the inactive width is zero.
        EXPECT_FLOAT_EQ(Width(score->ActiveText), cell * active);
        EXPECT_FLOAT_EQ(Width(score->InactiveText), cell * (5.0f - active));
        // The possible score goes when a score is made.
        EXPECT_EQ(score->CurrentScoreText.Get()->Text(), "");
    }
}

// Which of the board's three stars show the earned picture.
std::vector<bool> LitStars(const ScoreGUI& score) {
    // The local shared pointer keeps the container, and with it the picture compared below, alive
    // for the whole loop. It is used without a null check, so a caller has to make sure that the
    // container exists.
    const std::shared_ptr<Quabb::ImageContainer> images = Quabb::ImageContainer::Instance();
    std::vector<bool> lit;
    // A star counts as lit only when its texture is the earned picture; with any other texture it
    // counts as unlit.
    for (const Engine::Ref<Vexo::UI::RuntimeImage>& star : score.Stars)
        lit.push_back(star.Get()->textureObj() == *images->StarOn);
    return lit;
}

TEST_F(HudTest, NoStarIsLitBeforeTheFirstPointsAndTheOthersFollowTheCount) {
    ScoreGUI* score = ScoreGUI::CreateGUI("GUI/ScoreGUI");
    score->ShowGUI(false);
    score->InitializeMaxGUI(12000);
    ASSERT_NE(Quabb::ImageContainer::Instance(), nullptr);
    ASSERT_EQ(score->Stars.size(), 3u);
    // A run starts with a star count of one and no points.
    EventQueue::NotifyOnScoreChanged(0);
    // The count alone lights nothing: with 0 points a count of one still shows three unlit stars.
    EventQueue::NotifyOnStarCountChanged(1);
    EXPECT_EQ(LitStars(*score), (std::vector<bool>{false, false, false}));
    // No new star count is sent here. The score event has to light the first star by itself, from
    // the count of one received before.
    EventQueue::NotifyOnScoreChanged(1000);
    EXPECT_EQ(LitStars(*score), (std::vector<bool>{true, false, false}));
    // Now only the count changes, and the 1000 points from the last score event still apply. The
    // board therefore has to remember both values and combine them, whichever event comes.
    EventQueue::NotifyOnStarCountChanged(3);
    EXPECT_EQ(LitStars(*score), (std::vector<bool>{true, true, true}));
    // A restart takes every star back.
    EventQueue::NotifyOnScoreChanged(0);
    EventQueue::NotifyOnStarCountChanged(1);
    EXPECT_EQ(LitStars(*score), (std::vector<bool>{false, false, false}));
}

TEST_F(HudTest, TheLevelAndItsBestComeBeforeTheBoardShows) {
    // Levels are counted from zero inside and from one on screen, so index 4 reads "Level 5". The
    // completion stored below uses the same index.
    Quabb::AppController::CurrentLevel = 4;
    ScoreGUI* score = ScoreGUI::CreateGUI("GUI/ScoreGUI");
    score->ShowGUI(false);
    EXPECT_EQ(score->LevelText.Get()->Text(), "Level 5");
    // With no result stored for the level the best label is switched off, rather than showing a
    // zero.
    EXPECT_FALSE(score->BestText.Get()->Owner().OwnActive());
    score->HideGUI();
    StepSeconds(0.5f);
    // The result is stored after the board was created and shown once, so the second show has to
    // read the best again for 730 to appear.
    Quabb::QuabbDataController::MarkLevelCompleted(4, 730, 2);
    score->ShowGUI(false);
    EXPECT_TRUE(score->BestText.Get()->Owner().OwnActive());
    EXPECT_EQ(score->BestText.Get()->Text(), "Best:730");
}

TEST_F(HudTest, TheGapTimerShowsThePossibleScoreBetween200And1000) {
    IngameGUI* ingame = IngameGUI::CreateGUI("GUI/IngameGUI");
    ingame->ShowGUI(false);
    ASSERT_EQ(ingame->ActionbarTimerImages.size(), 2u);
    // The fill is the part of the way from 200 to 1000, held between 0 and 1: 600 gives 400 / 800
    // = 0.5. Without the limits 100 would give -0.125 and 1400 would give 1.5.
    const std::pair<int, float> cases[] = {{200, 0.0f}, {100, 0.0f}, {600, 0.5f}, {1000, 1.0f}, {1400, 1.0f}};
    for (const auto& [possible, fill] : cases) {
        EventQueue::NotifyOnPossibleChanged(possible);
        for (const auto& image : ingame->ActionbarTimerImages)
            EXPECT_FLOAT_EQ(image.Get()->fillAmount(), fill) << possible;
    }
    // The last case left both images full, so the zero expected here can only come from the score
    // event.
    EventQueue::NotifyOnScoreChanged(10);
    EXPECT_FLOAT_EQ(ingame->ActionbarTimerImages[0].Get()->fillAmount(), 0.0f);
}

TEST_F(HudTest, TheProgressBarFollowsThePlayerToTheLastPlatformsEnd) {
    Quabb::Platform* last = AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f);
    // The pointer is overwritten on purpose: the end of the map is the end of the finish platform,
    // not of the start platform.
    last = AddPlatform(Quabb::TerrainTemplates::FinishID, 40.0f);
    const float end = last->EndOfPlatform.x;
    ASSERT_GT(end, 0.0f);
    ProgressbarGUI* progress = ProgressbarGUI::CreateGUI("GUI/ProgressbarGUI");
    progress->InitGUI(nullptr);
    progress->ShowGUI(false);
    EXPECT_TRUE(progress->ProgressbarGO.Get()->OwnActive());
    EXPECT_FALSE(progress->TravelledDistance.Get()->Owner().OwnActive());
    // Only x counts, taken as a share of the map's end: half of the end gives 0.5 for both the
    // fill and the marker.
    EventQueue::NotifyOnPlayerPositionChanged({end * 0.5f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(progress->ProgressBar.Get()->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(progress->ProgressBarPoint.Get()->Percentage(), 0.5f);
    // Past the end: the fill stops full, the marker gets the raw value.
    EventQueue::NotifyOnPlayerPositionChanged({end * 1.5f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(progress->ProgressBar.Get()->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(progress->ProgressBarPoint.Get()->Percentage(), 1.5f);
}

TEST_F(HudTest, AMapWithoutPlatformsShowsAnEmptyBar) {
    ASSERT_EQ(Quabb::MapController::PlatformList().Length, 0);
    ProgressbarGUI* progress = ProgressbarGUI::CreateGUI("GUI/ProgressbarGUI");
    progress->InitGUI(nullptr);
    progress->ShowGUI(false);
    EXPECT_FLOAT_EQ(progress->endOfMapX(), 0.0f);
    // With an end of 0 a plain division of 12 by it would give infinity, so the bar has to treat
    // this case separately and keep both values at 0.
    EventQueue::NotifyOnPlayerPositionChanged({12.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(progress->ProgressBar.Get()->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(progress->ProgressBarPoint.Get()->Percentage(), 0.0f);
}

TEST_F(HudTest, TheEndlessDistanceChangesOnlyWithItsValue) {
    Quabb::GameState::IsEndlessMode = true;
    Quabb::QuabbDataController::EndlessBestScore(321);
    ProgressbarGUI* progress = ProgressbarGUI::CreateGUI("GUI/ProgressbarGUI");
    progress->InitGUI(nullptr);
    progress->ShowGUI(false);
    EXPECT_FALSE(progress->ProgressbarGO.Get()->OwnActive());
    EXPECT_TRUE(progress->TravelledDistance.Get()->Owner().OwnActive());
    EXPECT_EQ(progress->BestDistanceText.Get()->Text(), "Best: 321");
    Engine::Label* distance = progress->TravelledDistance.Get();
    EventQueue::NotifyOnPlayerPositionChanged({10.0f, 0.0f, 0.0f});
    const std::string first = distance->Text();
    // The expected number comes from the same conversion the game uses, so this checks the label's
    // wording and not the conversion itself.
    EXPECT_EQ(first, "Score: " + std::to_string(Quabb::EndlessModeController::ConvertToScore(10.0f)));
    // The same value again leaves the text alone (marked here to see it).
    distance->SetText("unchanged");
    EventQueue::NotifyOnPlayerPositionChanged({10.0f, 0.0f, 0.0f});
    EXPECT_EQ(distance->Text(), "unchanged");
    // A position with another score has to replace the marker text, which shows that the label
    // still follows the player after the skipped update.
    EventQueue::NotifyOnPlayerPositionChanged({400.0f, 0.0f, 0.0f});
    EXPECT_EQ(distance->Text(),
              "Score: " + std::to_string(Quabb::EndlessModeController::ConvertToScore(400.0f)));
}

} // namespace
} // namespace GameTests
