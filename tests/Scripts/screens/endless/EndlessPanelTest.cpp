// The endless panel opened on its own: the one local row without a signed-in player, the page
// around the player with a signed-in one, paging at both ends of the board, one post-and-retry
// at most when the read fails, and the close action.

#include "Engine/ui/Label.h"
#include "Engine/ui/ScrollBar.h"
#include "ExternalShared/services/backend/CotcLeaderboardHelper.h"
#include "ExternalShared/ui/input/SharedEventSystem.h"
#include "ExternalShared/ui/scroll/OptimizedVerticalScrollRect.h"
#include "Scripts/ScriptsModule.h"
#include "Scripts/app/AppController.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/screens/BasePanelGUI.h"
#include "Scripts/screens/PanelManager.h"
#include "Scripts/screens/endless/EndlessModeFragmentGUI.h"
#include "Scripts/screens/endless/EndlessModeGUI.h"
#include "Scripts/screens/endless/EndlessModeRankElementGUI.h"
#include "Scripts/screens/endless/EndlessModeRankingGUI.h"
#include "Scripts/services/LoginFixture.h"
#include "Scripts/services/QuabbLeaderboardHelper.h"

#include <gtest/gtest.h>

namespace LoginTests {
namespace {

using Quabb::QuabbLeaderboardHelper;
using Quabb::UI::EndlessModeGUI;
using Quabb::UI::EndlessModeRankingGUI;

// Runs the ranking screen against the game's own cloud service and checks its rows, its paging and
// its retry. Tests that need a ranked board sign in with RunLogin first, then call FillBoard, then
// Open, since the panel is expected to show what is on the board when it opens. Steps moves the
// host by 0.05 s frames so that requests get answered. The checks read the rows from the static
// QuabbLeaderboardHelper::CachedElements and the views from the ranking's scroll list.
class EndlessPanelTest : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        Quabb::RegisterScriptsTemplates();
        Vexo::UI::SharedEventSystem::Initilize();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            host->Step(0.05f);
    }
    // `count` other players with scores 1000, 990, ...; the signed-in player with `best`. All
    // through the game's own cloud, so one service ranks them.
    void FillBoard(int count, int best) {
        // The failed-read test also reads the first configured board, so posts and reads meet on
        // the same one.
        const CotcLeaderboardSetting& board = CotcProxySettings::Leaderboards().front();
        const auto& cloud = Quabb::CloudFeatures::cloud();
        for (int i = 0; i < count; ++i) {
            // Declared inside the loop so that each login waits for its own answer. The callback
            // writes through a reference, so the wait has to end before this goes out of scope.
            std::optional<Engine::Backend::Gamer> other;
            cloud.Login(
                "gamecenter", "rival-" + std::to_string(i), kNetworkSecret,
                [&other](const Engine::Backend::Gamer& g) { other = g; }, nullptr);
            ASSERT_TRUE(TestSupport::StepUntil(*host, [&] { return other.has_value(); }));
            Post(*other, 1000 - 10 * i, board);
        }
        // RunLogin must come first, because this posts as the signed-in gamer.
        Post(Quabb::LoginFeatures::gamer(), best, board);
    }
    void Post(const Engine::Backend::Gamer& gamer, int score, const CotcLeaderboardSetting& board) {
        bool done = false;
        CotcLeaderboardHelper::PostScore(gamer, score, board.Name, board.Order(),
                                         [&done](const Engine::Backend::PostedScore&) { done = true; });
        // The callback refers to the local flag, so the wait also keeps it alive until the answer.
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(TestSupport::StepUntil(*host, [&] { return done; }));
    }
    EndlessModeRankingGUI& Open() {
        EndlessModeGUI* panel = EndlessModeGUI::Instance();
        Quabb::UI::PanelManager::Show(*panel);
        // Twenty frames of 0.05 s are one second, enough for the panel to show and the first page
        // to arrive.
        Steps(20);
        return *panel->EndlessFragmentGUI.Get()->RankingGUI.Get();
    }
    // Places in cached order, so a page added at the wrong end shows up as well as a missing one.
    static std::vector<int> Ranks() {
        std::vector<int> ranks;
        for (const auto& row : QuabbLeaderboardHelper::CachedElements)
            ranks.push_back(row.Rank);
        return ranks;
    }
    static int PlayerRows() {
        int n = 0;
        for (const auto& row : QuabbLeaderboardHelper::CachedElements)
            n += row.IsPlayer ? 1 : 0;
        return n;
    }
};

TEST_F(EndlessPanelTest, WithoutASignedInPlayerTheListIsOneYouRowMarkedAsThePlayer) {
    // Stored before the panel opens, because both the row and the best label are filled from it.
    Quabb::QuabbDataController::EndlessBestScore(321);
    EndlessModeRankingGUI& ranking = Open();
    Vexo::UI::OptimizedVerticalScrollRect& list = *ranking.ScrollRect.Get();
    // ASSERT rather than EXPECT, since the lines below index the first entry.
    ASSERT_EQ(list.Container.size(), 1u);
    // The cast throws if the item holds another type, so it also checks what the list was given.
    const auto& row = std::any_cast<const Quabb::UI::EndlessModeRankElement&>(list.Container[0]->item);
    EXPECT_EQ(row.Name, "You");
    EXPECT_EQ(row.Distance, "321");
    EXPECT_EQ(row.Rank, 1);
    EXPECT_TRUE(row.IsPlayer);
    auto* view = static_cast<Quabb::UI::EndlessModeRankElementGUI*>(list.Container[0]->uiItem());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->WhiteBorder.Get()->OwnActive());
    EXPECT_EQ(view->PlayerNameText.Get()->Text(), "You");
    EXPECT_FALSE(ranking.FetchingNode.Get()->OwnActive());
    // Scrolling never asks for pages.
    EXPECT_EQ(ranking.Scrollbar.Get()->ListenerCount(), 0);
    EndlessModeGUI* panel = EndlessModeGUI::Instance();
    EXPECT_EQ(panel->EndlessFragmentGUI.Get()->BestText.Get()->Text(), "Your best: 321");
}

TEST_F(EndlessPanelTest, ASignedInPlayerSeesTheCentredPageWithTheirOwnRow) {
    RunLogin();
    ASSERT_TRUE(Quabb::LoginFeatures::IsGamerLoggedIn(false));
    // Thirteen rivals, from 1000 down to 880, are ahead of 875, and the next one has 870.
    FillBoard(24, 875); // the player is 14th: the page of places 11 to 20
    EndlessModeRankingGUI& ranking = Open();
    EXPECT_TRUE(ranking.HasValues());
    EXPECT_EQ(Ranks(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(PlayerRows(), 1);
    // The page starts at place 11, so index 3 is place 14.
    EXPECT_TRUE(QuabbLeaderboardHelper::CachedElements[3].IsPlayer);
    EXPECT_EQ(QuabbLeaderboardHelper::CachedElements[3].Distance, "875");
    EXPECT_EQ(ranking.ScrollRect.Get()->Container.size(), 10u);
    // With a signed-in player the ranking listens to the scroll bar; the local list above has no
    // listener.
    EXPECT_EQ(ranking.Scrollbar.Get()->ListenerCount(), 1);
}

TEST_F(EndlessPanelTest, TheEndZonesFetchOnePageWhenEnteredAndNothingPastTheBoardsEnds) {
    RunLogin();
    FillBoard(24, 875);
    EndlessModeRankingGUI& ranking = Open();
    // Into the top zone: the page above, once; staying there fetches nothing more.
    ranking.CheckBounds(0.5f);
    // The step to 0.5 leaves both end zones, so this counts as entering the top one.
    ranking.CheckBounds(0.96f);
    EXPECT_TRUE(ranking.HasTopRequest());
    // The request stays open until frames run; half a second is enough for the answer.
    Steps(10);
    EXPECT_FALSE(ranking.HasTopRequest());
    EXPECT_EQ(Ranks().front(), 1);
    // Places 1 to 10 go in front of the 11 to 20 already held.
    EXPECT_EQ(Ranks().size(), 20u);
    // Still inside the zone since 0.96, so this is not a new entry.
    ranking.CheckBounds(0.99f);
    EXPECT_FALSE(ranking.HasTopRequest());
    // The top of the board: entering the zone again fetches nothing and ends at once.
    ranking.CheckBounds(0.5f);
    ranking.CheckBounds(0.97f);
    EXPECT_FALSE(ranking.HasTopRequest());
    EXPECT_EQ(Ranks().size(), 20u);
    // The bottom zone: the page below, then the last places; past them nothing.
    ranking.CheckBounds(0.04f);
    // Going straight from 0.97 to 0.04 enters the bottom zone without a stop in the middle.
    Steps(10);
    EXPECT_EQ(Ranks().back(), 25);
    // The page below holds only places 21 to 25, because 24 rivals and the player make 25 rows.
    EXPECT_EQ(Ranks().size(), 25u);
    ranking.CheckBounds(0.5f);
    ranking.CheckBounds(0.02f);
    EXPECT_FALSE(ranking.HasBottomRequest());
    EXPECT_EQ(Ranks().size(), 25u);
    // Joining three pages must not repeat the player's row.
    EXPECT_EQ(PlayerRows(), 1);
    EXPECT_EQ(ranking.ScrollRect.Get()->Container.size(), 25u);
}

TEST_F(EndlessPanelTest, TheScrollBarDrivesThePaging) {
    RunLogin();
    FillBoard(24, 875);
    EndlessModeRankingGUI& ranking = Open();
    Vexo::UI::OptimizedVerticalScrollRect& list = *ranking.ScrollRect.Get();
    // Parks the list between the zones first, so the later move to 0 is an entry into the bottom
    // one.
    list.SetVerticalNormalizedPosition(0.5f);
    Steps(2);
    list.SetVerticalNormalizedPosition(0.0f);
    Steps(10);
    // Unlike the direct CheckBounds calls above, this passes only if the scroll bar's listener is
    // connected.
    EXPECT_EQ(Ranks().back(), 25);
}

TEST_F(EndlessPanelTest, AFailedReadPostsTheBestAndReadsAgainOnlyOnce) {
    RunLogin();
    // The value the panel posts after its first read fails.
    Quabb::QuabbDataController::EndlessBestScore(77);
    auto& failures = Quabb::CloudFeatures::cloud().Failures();
    // More failures than the two reads expected. A third read would use up another one and leave 2
    // pending instead of 3.
    for (int i = 0; i < 5; ++i)
        failures.FailWith("score.centered", 400, "BadArgument");
    EndlessModeRankingGUI& ranking = Open();
    // With the frames in Open this makes three seconds, time for an unwanted further retry to show
    // itself.
    Steps(40);
    EXPECT_EQ(failures.Pending(), 3u) << "the first read and one read after the post";
    EXPECT_FALSE(ranking.HasValues());
    EXPECT_TRUE(ranking.FetchingNode.Get()->OwnActive());
    // The post went through: the board holds the best now.
    failures.Clear();
    std::optional<Engine::Backend::ScorePage> page;
    // Uses the same centred read that was made to fail, so the leftover failures had to be cleared
    // first.
    CotcLeaderboardHelper::CenteredScore(Quabb::LoginFeatures::gamer(),
                                         CotcProxySettings::Leaderboards().front().Name, 10, 1,
                                         [&page](const Engine::Backend::ScorePage& p) { page = p; });
    ASSERT_TRUE(TestSupport::StepUntil(*host, [&] { return page.has_value(); }));
    // FillBoard was not called, so the only score is the one the panel posted.
    ASSERT_EQ(page->scores.size(), 1u);
    EXPECT_EQ(page->scores[0].value, 77);
}

TEST_F(EndlessPanelTest, TheCloseControlRunsTheCloseActionInsteadOfHiding) {
    EndlessModeGUI* panel = EndlessModeGUI::Instance();
    Quabb::UI::PanelManager::Show(*panel);
    Steps(10);
    int closes = 0;
    // The counter is captured by reference and must outlive the press below.
    panel->SetOnClose([&closes] { ++closes; });
    panel->BasePanel.Get()->OnClick();
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace LoginTests
