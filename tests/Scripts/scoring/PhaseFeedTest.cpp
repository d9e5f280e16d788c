// Which forms the action bar is offered: the phase table of a story map and its feeder, the
// endless feeder, and the form assist's hints, partly over headless runs of the character.

#include "Scripts/scoring/ActionbarLayout.h"
#include "Scripts/endless/EndlessModeActionBarController.h"
#include "Scripts/scoring/PhaseController.h"
#include "Scripts/scoring/QuabbAssistController.h"
#include "Scripts/scoring/StoryModeActionBarController.h"
#include "support/MapBuilder.h"
#include "support/RunFixture.h"

#include <optional>

namespace GameTests {
namespace {

using Quabb::EventQueue;
using Quabb::PhaseController;
using Quabb::PlatformTypes;
using Quabb::PlayerController;
using Quabb::PlayerForms;
using Forms = std::vector<PlayerForms>;

Forms ToVector(const BufferedList<PlayerForms>& list) {
    Forms forms;
    for (int i = 0; i < list.Length; ++i)
        forms.push_back(list.Buffer[i]);
    return forms;
}

std::vector<PlatformTypes> ToVector(const BufferedList<PlatformTypes>& list) {
    std::vector<PlatformTypes> kinds;
    for (int i = 0; i < list.Length; ++i)
        kinds.push_back(list.Buffer[i]);
    return kinds;
}

// The offers to the action bar and the assist's hints, in order. A hint is its form, or None
// when it is taken away; with a character, also where it stood.
class BarRecorder : public Quabb::IAvailablePlayerFormsChangedListener,
                    public Quabb::IHighlightFormChangedListener {
public:
    std::vector<Forms> offers;
    std::vector<PlayerForms> hints;
    std::vector<float> hintXs;

    BarRecorder() {
        EventQueue::AvailablePlayerFormsChangedListeners().Add(this);
        EventQueue::HighlightFormChangedListeners().Add(this);
    }
    ~BarRecorder() override {
        EventQueue::AvailablePlayerFormsChangedListeners().Remove(this);
        EventQueue::HighlightFormChangedListeners().Remove(this);
    }
    BarRecorder(const BarRecorder&) = delete;
    BarRecorder& operator=(const BarRecorder&) = delete;

    void OnAvailablePlayerFormsChanged(const BufferedList<PlayerForms>& forms) override {
        offers.push_back(ToVector(forms));
    }
    void OnHighlightFormChanged(bool visible, const BufferedList<PlayerForms>& next) override {
        hints.push_back(visible && next.Length == 1 ? next.Buffer[0] : PlayerForms::None);
        hintXs.push_back(PlayerController::Initialized()
                             ? PlayerController::Instance()->cachedTransform().Position().x
                             : 0.0f);
    }
    // The shown hints only, with where the character stood.
    std::vector<std::pair<PlayerForms, float>> Shown() const {
        std::vector<std::pair<PlayerForms, float>> shown;
        for (std::size_t i = 0; i < hints.size(); ++i)
            if (hints[i] != PlayerForms::None) shown.emplace_back(hints[i], hintXs[i]);
        return shown;
    }
};

class PhaseFeedTest : public RunFixture {
protected:
    void TearDown() override {
        Quabb::StoryModeActionBarController::Instance().Release();
        Quabb::EndlessModeActionBarController::Instance().Release();
        Quabb::QuabbAssistController::Instance().Release();
        RunFixture::TearDown();
    }

    static void Load(const MapShape& shape) { ASSERT_TRUE(LoadFresh(shape)); }
    static void IndexChanged(int index) { EventQueue::NotifyOnCurrentPlatformIndexChanged(index); }
};

// Nine platforms 0 .. 8 with phases ending at 3 and 7.
MapShape NinePlatformsTwoPhases() {
    return {{PlatformTypes::Water, PlatformTypes::Standard, PlatformTypes::Ice, PlatformTypes::Web,
             PlatformTypes::Web, PlatformTypes::Ventillator, PlatformTypes::Ice},
            {3, 7}};
}

TEST_F(PhaseFeedTest, ThePhaseTableCoversEachPhaseAndLeavesOutTheLastPlatform) {
    Load(NinePlatformsTwoPhases());
    ASSERT_EQ(PhaseController::count(), 2);
    const auto& phases = PhaseController::Phases();
    // Phase 0 is platforms 1, 2, 3; phase 1 is 4, 5, 6, without its last platform 7 (Ice).
    EXPECT_EQ(ToVector(phases[0].Platforms),
              (std::vector{PlatformTypes::Water, PlatformTypes::Standard, PlatformTypes::Ice}));
    EXPECT_EQ(ToVector(phases[0].Forms),
              (Forms{PlayerForms::Fish, PlayerForms::Humanoid, PlayerForms::Skate}));
    EXPECT_EQ(ToVector(phases[1].Platforms), (std::vector{PlatformTypes::Web, PlatformTypes::Ventillator}));
    EXPECT_EQ(ToVector(phases[1].Forms), (Forms{PlayerForms::Spider, PlayerForms::Balloon}));
}

TEST_F(PhaseFeedTest, TheStoryFeederOffersAPhaseAtItsStartOnly) {
    Load(NinePlatformsTwoPhases());
    Quabb::StoryModeActionBarController::Instance().Initialize();
    EXPECT_TRUE(Quabb::ActionbarLayout::HideUnused);
    const Forms phase0 = {PlayerForms::Fish, PlayerForms::Humanoid, PlayerForms::Skate};
    const Forms phase1 = {PlayerForms::Spider, PlayerForms::Balloon};
    const struct {
        int index;
        std::optional<Forms> offered;
    } cases[] = {{0, phase0}, {3, phase1}, {5, std::nullopt}, {7, std::nullopt}, {1, std::nullopt}};
    for (const auto& c : cases) {
        const BufferedList<PlayerForms>* direct = PhaseController::GetNextPhaseForms(c.index);
        ASSERT_EQ(direct != nullptr, c.offered.has_value()) << "index " << c.index;
        if (direct != nullptr) {
            EXPECT_EQ(ToVector(*direct), *c.offered) << "index " << c.index;
        }

        BarRecorder bar;
        IndexChanged(c.index);
        if (c.offered) {
            EXPECT_EQ(bar.offers, std::vector<Forms>{*c.offered}) << "index " << c.index;
        } else {
            EXPECT_TRUE(bar.offers.empty()) << "index " << c.index;
        }
    }
    EXPECT_EQ(PhaseController::GetFormsForIndex(0), nullptr);

    Quabb::StoryModeActionBarController::Instance().Release();
    BarRecorder bar;
    IndexChanged(0);
    EXPECT_TRUE(bar.offers.empty());
}

TEST_F(PhaseFeedTest, APhaseOfStandardPlatformsOffersItsLowestFormOnly) {
    Load({{PlatformTypes::Standard, PlatformTypes::Standard, PlatformTypes::Standard}, {3, 4}});
    const BufferedList<PlayerForms>* forms = PhaseController::GetNextPhaseForms(0);
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(ToVector(*forms), Forms{PlayerForms::Humanoid});
}

TEST_F(PhaseFeedTest, AMapWithoutPhasesOffersNothingAlsoAfterALargerMap) {
    Load(NinePlatformsTwoPhases());
    Quabb::StoryModeActionBarController::Instance().Initialize();
    // The next map has no phases; the larger map's phases stay behind, emptied.
    Load({{PlatformTypes::Water, PlatformTypes::Ice}, {}});
    EXPECT_EQ(PhaseController::count(), 0);
    EXPECT_EQ(PhaseController::Phases().size(), 2u);
    EXPECT_EQ(PhaseController::Phases()[0].Forms.Length, 0);
    BarRecorder bar;
    for (int index : {0, 1, 2, 3, 7})
        IndexChanged(index);
    EXPECT_TRUE(bar.offers.empty());

    // A whole run on it: the character still spawns, runs and finishes.
    RunRecorder run;
    Spawn();
    EXPECT_TRUE(RunUntil([&] { return run.levelEnds > 0; }, 20.0f, /*pressing*/ true));
    EXPECT_EQ(run.deaths, 0);
    EXPECT_TRUE(bar.offers.empty());
}

TEST_F(PhaseFeedTest, PhaseEndsOutOfOrderOrOutsideTheMapCoverNothingOfTheirOwn) {
    // Five platforms; the second phase ends before the first, the third beyond the map.
    Load({{PlatformTypes::Water, PlatformTypes::Ice, PlatformTypes::Web}, {2, 1, 40}});
    const auto& phases = PhaseController::Phases();
    ASSERT_EQ(PhaseController::count(), 3);
    EXPECT_EQ(ToVector(phases[0].Platforms), (std::vector{PlatformTypes::Water, PlatformTypes::Ice}));
    EXPECT_EQ(phases[1].Platforms.Length, 0);
    // From platform 2 to the end of the list.
    EXPECT_EQ(ToVector(phases[2].Platforms),
              (std::vector{PlatformTypes::Ice, PlatformTypes::Web, PlatformTypes::Standard}));
    EXPECT_EQ(PhaseController::GetNextPhaseForms(40), nullptr);
}

TEST_F(PhaseFeedTest, TheEndlessFeederOffersTheFormsOfTheNextFourPlatforms) {
    AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f);
    AddPlatform(IdOf(PlatformTypes::Water), 5.0f);
    AddPlatform(IdOf(PlatformTypes::Standard), 10.0f);
    AddPlatform(IdOf(PlatformTypes::Ice), 15.0f);
    AddPlatform(IdOf(PlatformTypes::Web), 20.0f);
    auto& feeder = Quabb::EndlessModeActionBarController::Instance();
    feeder.Initialize();
    EXPECT_TRUE(Quabb::ActionbarLayout::HideUnused);
    BarRecorder bar;
    // Kinds [Standard, Water, Standard, Ice]: Standard once, in first-appearance order.
    IndexChanged(0);
    EventQueue::NotifyOnPlayerSpawned(Engine::Vector3());
    EXPECT_FALSE(Quabb::ActionbarLayout::HideUnused);
    IndexChanged(2);
    IndexChanged(4);
    const std::vector<Forms> expected = {
        {PlayerForms::Humanoid, PlayerForms::Fish, PlayerForms::Skate},
        {PlayerForms::Humanoid, PlayerForms::Fish, PlayerForms::Skate},
        {PlayerForms::Humanoid, PlayerForms::Skate, PlayerForms::Spider},
        {PlayerForms::Spider},
    };
    EXPECT_EQ(bar.offers, expected);
    feeder.Release();
    IndexChanged(1);
    EventQueue::NotifyOnPlayerSpawned(Engine::Vector3());
    EXPECT_EQ(bar.offers.size(), expected.size());
}

// [start, Water, Ice, finish]: each platform's point one unit before its end is at 2, 7, 12.
void BuildHintRun() {
    AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f);
    AddPlatform(IdOf(PlatformTypes::Water), 5.0f);
    AddPlatform(IdOf(PlatformTypes::Ice), 10.0f);
    AddPlatform(Quabb::TerrainTemplates::FinishID, 15.0f);
}

TEST_F(PhaseFeedTest, TheAssistHintsTheNextFormOneUnitBeforeEachPlatformEnds) {
    BuildHintRun();
    Quabb::QuabbAssistController::Instance().Initialize();
    RunRecorder run;
    Spawn();
    ASSERT_TRUE(RunUntil([&] { return player->isLanded(); }, 5.0f, /*pressing*/ true));
    BarRecorder bar;
    Quabb::GameState::hasHighlight(true);
    ASSERT_TRUE(RunUntil([&] { return run.levelEnds > 0; }, 20.0f, /*pressing*/ true));

    const auto shown = bar.Shown();
    ASSERT_EQ(shown.size(), 3u);
    const std::pair<PlayerForms, float> expected[] = {
        {PlayerForms::Fish, 2.0f}, {PlayerForms::Skate, 7.0f}, {PlayerForms::Humanoid, 12.0f}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].first, expected[i].first) << i;
        // On the first step that reaches the point (the one onto the finish ends exactly on it).
        EXPECT_GE(shown[i].second, expected[i].second) << i;
        EXPECT_LT(shown[i].second, expected[i].second + 0.05f) << i;
    }
    // Each landing takes the hint away: on enabling, then on platforms 1, 2 and the finish.
    const std::vector<PlayerForms> sequence = {PlayerForms::None,  PlayerForms::Fish, PlayerForms::None,
                                               PlayerForms::Skate, PlayerForms::None, PlayerForms::Humanoid,
                                               PlayerForms::None};
    EXPECT_EQ(bar.hints, sequence);
    // On the finish the assist lets go of everything, the highlight switch too.
    EXPECT_FALSE(EventQueue::HighlightChangedListeners().Contains(&Quabb::QuabbAssistController::Instance()));
    EXPECT_FALSE(
        EventQueue::OnPlayerPositionChangedListeners().Contains(&Quabb::QuabbAssistController::Instance()));
}

TEST_F(PhaseFeedTest, AnAssistSwitchedOnPastThePointWaitsForTheNextPlatform) {
    BuildHintRun();
    Quabb::QuabbAssistController::Instance().Initialize();
    Spawn();
    ASSERT_TRUE(RunUntil([&] { return player->isLanded(); }, 5.0f, /*pressing*/ true));
    ASSERT_TRUE(RunUntil([&] { return X() > 2.5f; }, 5.0f, /*pressing*/ true));
    BarRecorder bar;
    Quabb::GameState::hasHighlight(true);
    ASSERT_TRUE(RunUntil([&] { return player->currentPlatformIndex() == 2; }, 10.0f, /*pressing*/ true));
    const auto shown = bar.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, PlayerForms::Skate);
    EXPECT_GT(shown[0].second, 7.0f);

    // Switched off, it follows nothing more.
    Quabb::GameState::hasHighlight(false);
    ASSERT_TRUE(RunUntil([&] { return player->HasFinished(); }, 10.0f, /*pressing*/ true));
    EXPECT_EQ(bar.Shown().size(), 1u);
}

TEST_F(PhaseFeedTest, ABrokenWallMovesTheHintToThePlatformBehindIt) {
    // [start, Standard, Wall, Water, finish]; the wall stands in the gap from 1 to 3.
    AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f);
    AddPlatform(IdOf(PlatformTypes::Standard), 5.0f);
    AddPlatform(IdOf(PlatformTypes::Wall), 9.0f, 0.0f, 0);
    AddPlatform(IdOf(PlatformTypes::Water), 13.0f);
    AddPlatform(Quabb::TerrainTemplates::FinishID, 18.0f);
    auto& assist = Quabb::QuabbAssistController::Instance();
    assist.Initialize();
    Quabb::GameState::hasHighlight(true);
    BarRecorder bar;
    IndexChanged(1);
    // Before the wall the hint is the form that breaks it.
    EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(6.9f, 0.0f, 0.0f));
    EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(7.1f, 0.0f, 0.0f));
    EventQueue::NotifyOnWallDestroyed();
    EXPECT_EQ(assist.currentPlatformIndex, 2);
    const std::vector<PlayerForms> expected = {PlayerForms::None, PlayerForms::Spiked, PlayerForms::None,
                                               PlayerForms::Fish};
    EXPECT_EQ(bar.hints, expected);
    // The landing behind the wall takes it away again.
    IndexChanged(3);
    EXPECT_EQ(bar.hints.back(), PlayerForms::None);
}

} // namespace
} // namespace GameTests
