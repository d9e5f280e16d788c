// The score of a story map: the points of each gap by the form across it, the thresholds of
// the stars, touching platforms, and what deaths, revives and restarts do to the score, partly
// over headless runs of the character.

#include "Scripts/scoring/ScoreController.h"
#include "support/MapBuilder.h"
#include "support/RunFixture.h"

#include <limits>

namespace GameTests {
namespace {

using Quabb::EventQueue;
using Quabb::PlatformTypes;
using Quabb::PlayerForms;
using Quabb::ScoreController;

// The score controller's announcements, in order.
class ScoreRecorder : public Quabb::IScoreChangedListener,
                      public Quabb::IPossibleScoreChangedListener,
                      public Quabb::IStarCountChangedListener,
                      public Quabb::IReachedLastPlatformListener,
                      public Quabb::ILeftLastPlatformListener {
public:
    std::vector<int> scores;
    std::vector<int> possible;
    std::vector<int> stars;
    int reachedLast = 0;
    int leftLast = 0;

    ScoreRecorder() {
        EventQueue::ScoreChangedListeners().Add(this);
        EventQueue::PossibleScoreChangedListeners().Add(this);
        EventQueue::StarCountChangedListeners().Add(this);
        EventQueue::ReachedLastPlatformListeners().Add(this);
        EventQueue::LeftLastPlatformListeners().Add(this);
    }
    ~ScoreRecorder() override {
        EventQueue::ScoreChangedListeners().Remove(this);
        EventQueue::PossibleScoreChangedListeners().Remove(this);
        EventQueue::StarCountChangedListeners().Remove(this);
        EventQueue::ReachedLastPlatformListeners().Remove(this);
        EventQueue::LeftLastPlatformListeners().Remove(this);
    }
    ScoreRecorder(const ScoreRecorder&) = delete;
    ScoreRecorder& operator=(const ScoreRecorder&) = delete;

    void OnScoreChanged(int score) override { scores.push_back(score); }
    void OnPossibleChanged(int value) override { possible.push_back(value); }
    void OnStarCountChanged(int count) override { stars.push_back(count); }
    void OnReachedLastPlatform() override { ++reachedLast; }
    void OnLeftLastPlatform() override { ++leftLast; }
};

class ScoreTest : public RunFixture {
protected:
    void TearDown() override {
        Score().Release();
        RunFixture::TearDown();
    }

    static ScoreController& Score() { return ScoreController::Instance(); }
    // Loads the map and sets the scorer up on it, as the game controller does.
    static void Start(const MapShape& shape) {
        ASSERT_TRUE(LoadFresh(shape));
        Score().Initialize();
    }
    // The character runs from `fromX` to `toX` in steps of `step`, taking `form` at `switchX`.
    static void Walk(float fromX, float toX, float step,
                     float switchX = std::numeric_limits<float>::infinity(),
                     PlayerForms form = PlayerForms::None) {
        bool switched = false;
        for (float x = fromX; x <= toX; x += step) {
            if (!switched && x >= switchX) {
                EventQueue::NotifyOnPlayerFormChanged(PlayerForms::Humanoid, form, true);
                switched = true;
            }
            EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(x, 0.0f, 0.0f));
        }
    }
    static void StartRunAs(PlayerForms form) {
        EventQueue::NotifyOnCurrentPlatformIndexChanged(0);
        EventQueue::NotifyOnPlayerFormChanged(PlayerForms::None, form, false);
    }
};

TEST_F(ScoreTest, ThePointsAtStakeFallWithTheProgressAndAGapWithoutWidthCountsAsCrossed) {
    const struct {
        float x, from, to;
        int expected;
    } cases[] = {
        {3.0f, 3.0f, 5.0f, 1000},
        {4.0f, 3.0f, 5.0f, 600},
        {4.5f, 3.0f, 5.0f, 400},
        {5.0f, 3.0f, 5.0f, 200},
        // Outside the gap the progress is clamped.
        {2.0f, 3.0f, 5.0f, 1000},
        {9.0f, 3.0f, 5.0f, 200},
        // Touching or overlapping platforms: no division by a zero width.
        {3.0f, 3.0f, 3.0f, 200},
        {3.5f, 4.0f, 3.0f, 200},
        {std::numeric_limits<float>::quiet_NaN(), 3.0f, 5.0f, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScoreController::PossibleScoreAt(c.x, c.from, c.to), c.expected)
            << c.x << " over " << c.from << ".." << c.to;
}

TEST_F(ScoreTest, AGapScoresByTheFormTheCharacterHasAcrossIt) {
    // [start 0..3, Water 5..8, finish]: the one scored gap runs from 3 to 5.
    const struct {
        const char* name;
        float switchX;
        int expected;
        int tolerance;
    } cases[] = {
        {"right form before leaving", 2.5f, 1000, 0},
        {"wrong form throughout", std::numeric_limits<float>::infinity(), 200, 10},
        {"right form from the middle", 4.0f, 600, 10},
    };
    for (const auto& c : cases) {
        Start({{PlatformTypes::Water}, {1}});
        StartRunAs(PlayerForms::Humanoid);
        ScoreRecorder recorder;
        Walk(0.0f, 5.5f, 0.01f, c.switchX, PlayerForms::Fish);
        EXPECT_NEAR(Score().Score(), c.expected, c.tolerance) << c.name;
        // One gap: the stars stand at 600 and 850.
        const int score = Score().Score();
        EXPECT_EQ(Score().StarCount(), score > 850 ? 3 : (score > 600 ? 2 : 1)) << c.name;
        // A form that fits stops the fall and nothing comes back.
        for (std::size_t i = 1; i < recorder.possible.size(); ++i) {
            EXPECT_LE(recorder.possible[i], recorder.possible[i - 1]) << c.name;
        }
        EXPECT_EQ(recorder.possible.front(), 1000) << c.name;
        Score().Release();
    }
}

TEST_F(ScoreTest, ThresholdsAreStrictAndOneGapCanRaiseTwoStars) {
    // Twelve platforms: ten gaps scored, the thresholds at 60 and 85 percent.
    Start({std::vector<PlatformTypes>(10, PlatformTypes::Standard), {11}, 2.0f, 60, 85});
    EXPECT_EQ(Score().MaxPossibleScore, 10000);
    EXPECT_EQ(Score().lastValidPlatformIndex, 10);
    EXPECT_EQ(Score().Star2Score, 6000);
    EXPECT_EQ(Score().Star3Score, 8500);
    const struct {
        int before;
        int after;
        std::vector<int> starEvents;
    } cases[] = {
        {5000, 6000, {}}, {5001, 6001, {2}}, {7500, 8500, {2}}, {7501, 8501, {2, 3}}, {8000, 9000, {2, 3}},
    };
    for (const auto& c : cases) {
        StartRunAs(PlayerForms::Humanoid);
        Score().Score(c.before);
        ScoreRecorder recorder;
        // One full gap, 0 -> 1.
        Walk(2.9f, 5.1f, 0.1f);
        EXPECT_EQ(Score().Score(), c.after) << c.before;
        EXPECT_EQ(recorder.stars, c.starEvents) << c.before;
    }
}

TEST_F(ScoreTest, APickingRunScoresEveryGapButTheOneIntoTheFinish) {
    Start({{PlatformTypes::Water, PlatformTypes::Ice, PlatformTypes::Standard, PlatformTypes::Web}, {5}});
    EXPECT_EQ(Score().MaxPossibleScore, 4000);
    ScoreRecorder recorder;
    RunRecorder run;
    Spawn();
    ASSERT_TRUE(RunUntil([&] { return run.levelEnds > 0; }, 30.0f, /*pressing*/ true));
    EXPECT_EQ(run.deaths, 0);
    EXPECT_EQ(Score().Score(), 4000);
    EXPECT_EQ(Score().StarCount(), 3);
    const std::vector<int> scores = {0, 1000, 2000, 3000, 4000};
    EXPECT_EQ(recorder.scores, scores);
    EXPECT_EQ(recorder.stars, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(recorder.reachedLast, 1);
    EXPECT_EQ(recorder.leftLast, 1);
    // The character takes the finish as Humanoid, and scoring has stopped.
    EXPECT_EQ(player->currentPlayerForm, PlayerForms::Humanoid);
    EXPECT_FALSE(EventQueue::OnPlayerPositionChangedListeners().Contains(&Score()));
}

TEST_F(ScoreTest, ADeathAtLandingStillAddsTheGapsPoints) {
    Start({{PlatformTypes::Water}, {2}});
    ScoreRecorder recorder;
    RunRecorder run;
    Spawn();
    ASSERT_TRUE(RunUntil([&] { return run.deaths > 0; }, 10.0f, /*pressing*/ false));
    // Added within the step of the landing.
    EXPECT_EQ(Score().Score(), 200);
    EXPECT_EQ(recorder.scores.back(), 200);
    EXPECT_EQ(Score().StarCount(), 1);
}

TEST_F(ScoreTest, TouchingPlatformsScoreWithoutADivisionByZero) {
    // No gap at all: the character is never in the air, so it cannot change its form.
    Start({{PlatformTypes::Standard, PlatformTypes::Water}, {3}, 0.0f});
    ScoreRecorder recorder;
    RunRecorder run;
    Spawn();
    ASSERT_TRUE(RunUntil([&] { return run.deaths > 0; }, 10.0f, /*pressing*/ false));
    RunFor(0.5f);
    EXPECT_EQ(run.deathCause, PlatformTypes::Water);
    // The fitting step onto Standard keeps 1000; Water in the wrong form gives the least.
    EXPECT_EQ(Score().Score(), 1200);
    for (int value : recorder.possible) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 1000);
    }
}

TEST_F(ScoreTest, AReviveKeepsTheScoreAndARestartResetsIt) {
    // Five platforms: the gaps into 1, 2 and 3 are scored, 3000 at most (stars at 1800, 2550).
    Start({{PlatformTypes::Standard, PlatformTypes::Water, PlatformTypes::Standard}, {4}});
    ScoreRecorder recorder;
    RunRecorder run;
    Spawn();
    ASSERT_TRUE(RunUntil([&] { return run.deaths > 0; }, 10.0f, /*pressing*/ false));
    ASSERT_EQ(player->currentPlatformIndex(), 2);
    EXPECT_EQ(Score().Score(), 1200);
    RunFor(1.1f);

    player->SpawnPlayer(player->timeOflanding, player->currentPlatformIndex());
    EXPECT_EQ(Score().Score(), 1200);
    ASSERT_TRUE(RunUntil([&] { return run.levelEnds > 0; }, 20.0f, /*pressing*/ true));
    EXPECT_EQ(Score().Score(), 2200);
    EXPECT_EQ(Score().StarCount(), 2);

    recorder.scores.clear();
    recorder.stars.clear();
    player->SpawnPlayerAtStart();
    EXPECT_EQ(Score().Score(), 0);
    EXPECT_EQ(Score().StarCount(), 1);
    EXPECT_EQ(Score().possibleScore(), 0);
    EXPECT_EQ(recorder.scores, std::vector<int>{0});
    EXPECT_EQ(recorder.stars, std::vector<int>{1});
    // Scoring listens again after the previous run had stopped it.
    EXPECT_TRUE(EventQueue::OnPlayerPositionChangedListeners().Contains(&Score()));
    // The finish has fired once; the run again up to it.
    ASSERT_TRUE(RunUntil([&] { return player->currentPlatformIndex() == 4; }, 30.0f, /*pressing*/ true));
    EXPECT_EQ(Score().Score(), 3000);
    EXPECT_EQ(Score().StarCount(), 3);
}

TEST_F(ScoreTest, TheWalkStopsAtTheLastScoredPlatformWhateverStandsThere) {
    // A wall second-to-last: the character never stands on it, so nothing tells the scorer
    // that the last scored platform was left.
    Start({{PlatformTypes::Standard, PlatformTypes::Wall}, {3}});
    EXPECT_EQ(Score().lastValidPlatformIndex, 2);
    StartRunAs(PlayerForms::Humanoid);
    ScoreRecorder recorder;
    Walk(0.0f, 40.0f, 0.05f);
    EXPECT_EQ(Score().currentPlatformIndex, 2);
    // Two gaps were opened (into 1 and into the wall), none into the finish.
    int opened = 0;
    for (int value : recorder.possible)
        opened += value == 1000 ? 1 : 0;
    EXPECT_EQ(opened, 2);
    EXPECT_FALSE(Score().checkScore);
}

TEST_F(ScoreTest, ReleaseStopsEveryListenerAndAnEmptyMapScoresNothing) {
    Start({{PlatformTypes::Water}, {1}});
    Score().Release();
    EXPECT_FALSE(EventQueue::OnPlayerPositionChangedListeners().Contains(&Score()));
    EXPECT_FALSE(EventQueue::OnPlayerFormChangedListeners().Contains(&Score()));
    EXPECT_FALSE(EventQueue::OnCurrentPlatformIndexChangedListeners().Contains(&Score()));
    EXPECT_FALSE(EventQueue::LeftPlatformListeners().Contains(&Score()));

    // A map that could not be loaded leaves an empty list: positions change nothing.
    Quabb::MapController::PlatformList().Clear();
    Score().Initialize();
    ScoreRecorder recorder;
    Walk(0.0f, 20.0f, 0.5f);
    EXPECT_TRUE(recorder.possible.empty());
    EXPECT_EQ(Score().Score(), 0);
}

} // namespace
} // namespace GameTests
