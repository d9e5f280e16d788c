/*
 * Checks score posting and score pages for a dozen players on the first configured leaderboard,
 * then the ways in which a post can fail. Scores rise with the player number, so each rank and
 * page can be worked out by hand. Failures are injected into the cloud by operation name, and
 * frames are stepped to let their callbacks arrive.
 */
#include "ExternalShared/services/backend/CotcLeaderboardHelper.h"
#include "Engine/services/BackendFixture.h"

#include <gtest/gtest.h>

using namespace BackendTests;
using Engine::Backend::PostedScore;
using Engine::Backend::ScorePage;

namespace {

class CotcLeaderboardHelperTest : public BackendTest {};

TEST_P(CotcLeaderboardHelperTest, PostsAndCentredPagesIgnoreThePageNumber) {
    const auto cloud = SetUpCloud();
    std::vector<Engine::Backend::Gamer> gamers;
    for (int i = 0; i < 12; ++i)
        gamers.push_back(LogIn(cloud, "player-" + std::to_string(i)));
    const CotcLeaderboardSetting& board = CotcProxySettings::Leaderboards()[0];
    for (int i = 0; i < 12; ++i) {
        Answer<PostedScore> post;
        // Scores run from 100 for player-0 to 111 for player-11. Each post is waited for, so all
        // twelve are stored before a page is read.
        CotcLeaderboardHelper::PostScore(gamers[i], 100 + i, board.Name, board.Order(), post.OnSuccess(),
                                         [&post] { post.Note(); });
        Wait(post);
        ASSERT_TRUE(post.value);
    }
    // player-0 is 12th: the second page of ten, whatever page number is asked for.
    for (int pageNumber : {1, 5}) {
        Answer<ScorePage> page;
        CotcLeaderboardHelper::CenteredScore(gamers[0], board.Name, 10, pageNumber, page.OnSuccess(),
                                             [&page] { page.Note(); });
        Wait(page);
        ASSERT_TRUE(page.value) << pageNumber;
        // Rank 12 at ten per page gives page (12 - 1) / 10 + 1 = 2. That page holds ranks 11 and
        // 12, so player-0 is its last entry.
        EXPECT_EQ(page.value->page, 2) << pageNumber;
        EXPECT_EQ(page.value->scores.back().gamerId, gamers[0].GamerId()) << pageNumber;
    }
    Answer<ScorePage> best;
    CotcLeaderboardHelper::BestHighScores(gamers[0], board.Name, 5, 1, best.OnSuccess(),
                                          [&best] { best.Note(); });
    Wait(best);
    ASSERT_TRUE(best.value);
    // The top score belongs to player-11: 100 + 11 = 111.
    EXPECT_EQ(best.value->scores.front().value, 111);
}

TEST_P(CotcLeaderboardHelperTest, AFailedPostReachesOnlyTheErrorCallbackAndWithoutOneLeavesNoTrace) {
    const auto cloud = SetUpCloud();
    const auto gamer = LogIn(cloud, "player-one");
    const CotcLeaderboardSetting& board = CotcProxySettings::Leaderboards()[0];
    cloud.Failures().FailWith("score.post", 400, "BadArgument");
    int errors = 0;
    bool posted = false;
    CotcLeaderboardHelper::PostScore(
        gamer, 5, board.Name, board.Order(), [&](const PostedScore&) { posted = true; }, [&] { ++errors; });
    // A fixed number of frames, unlike a wait that ends at the first answer, would also let a
    // second error callback show up.
    Frames(3);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(posted);

    cloud.Failures().FailUnreachable("score.post");
    // Lines logged up to here are dropped, so the final check covers only the post without
    // callbacks.
    Engine::Log::ClearCaptured();
    CotcLeaderboardHelper::PostScore(gamer, 5, board.Name, board.Order());
    Frames(3);
    EXPECT_EQ(cloud.PendingCount(), 0u);
    EXPECT_TRUE(Engine::Log::Captured().empty());
}

INSTANTIATE_TEST_SUITE_P(Embedded, CotcLeaderboardHelperTest, ::testing::Values(Transport::Embedded),
                         TransportName);

} // namespace
