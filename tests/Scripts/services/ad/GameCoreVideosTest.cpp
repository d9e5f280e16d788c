// The game core's rewarded videos once the advertising layer is installed behind them: the
// revive and the highlight offer reach the networks with their placements and hear one answer.

#include "AdFixture.h"

#include "Scripts/app/AdManager.h"
#include "Scripts/services/ad/AdLayerVideos.h"

namespace AdTests {

namespace {

// Puts the advertising layer behind the game core's own Quabb::AdManager, which is not the
// Quabb::Ad::AdManager used by the layer's tests. Requests enter at the core, and the checks look
// at the networks' side.
class GameCoreVideosTest : public AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        Quabb::Ad::AdLayerVideos::Install();
    }
};

TEST_F(GameCoreVideosTest, RevivesAndHighlightsGoToTheNetworksWithTheirPlacements) {
    EXPECT_FALSE(Quabb::AdManager::IsRewardVideoReadyToShow()) << "nothing cached yet";
    const struct {
        const char* placement;
        const char* start;
        const char* complete;
    } cases[] = {
        {"revive", "start:revive:Chartboost", "complete:revive:Chartboost"},
        {"highlight", "start:highlight:Chartboost", "complete:highlight:Chartboost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        // The hub's list keeps growing, so it is emptied for each placement; otherwise the second
        // row would also see the first row's two events.
        Events().clear();
        // The show spends the video, so each pass caches its own.
        Networks().cachingAds.SetCached(Engine::AdKind::RewardedVideo,
                                        Vexo::Ad::ChartboostProxy::DefaultLocation, true);
        EXPECT_TRUE(Quabb::AdManager::IsRewardVideoReadyToShow());
        EXPECT_TRUE(Quabb::AdManager::IsRewardVideoReadyToShow(c.placement));
        Answers answers;
        Quabb::AdManager::ShowRewardedAds(c.placement, answers.Callback());
        Steps(4);
        EXPECT_EQ(answers.given, std::vector<bool>{true});
        EXPECT_EQ(Events(), (std::vector<std::string>{c.start, c.complete}));
    }
}

TEST_F(GameCoreVideosTest, NoVideoAnswersTheGameCoreFalseAtOnce) {
    Answers answers;
    Quabb::AdManager::ShowRewardedAds("revive", answers.Callback());
    // No frame is stepped before this check: the core must hear false inside the call, or a revive
    // offer would be left waiting.
    EXPECT_EQ(answers.given, std::vector<bool>{false});
    EXPECT_EQ(Events(), std::vector<std::string>{"skip:revive:none"});
}

} // namespace

} // namespace AdTests
