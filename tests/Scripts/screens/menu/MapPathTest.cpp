// The main menu's map path: which maps are open, the unlock of a newly opened map, the hop
// between buttons, the taps it takes and refuses, the camera's spring, and an empty manifest.

#include "MenuFixture.h"

#include "Engine/render/StateAnimator.h"
#include "ExternalShared/runtime/loading/LoadingHandler.h"

#include <cmath>
#include <ostream>

namespace GameTests {
namespace {

using Quabb::AppController;
using Quabb::GameState;
using Quabb::MainMenuController;

constexpr int kMaps = 8;

struct LockCase {
    const char* name;
    int completedUpTo; // -1: none
    int lastFinished;  // GameState::LastFinishedLevel on arrival
    int currentLevel;  // AppController::CurrentLevel on arrival
    bool nextSeen;     // the unlock of map lastFinished + 1 was shown before in this process
    int openAtSetUp;   // maps 0 .. openAtSetUp - 1 are open
    int selected;
    int animated; // the map whose unlock plays, -1 none
};

void PrintTo(const LockCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }

class MapPathLockTest : public MenuFixture, public ::testing::WithParamInterface<LockCase> {};

TEST_P(MapPathLockTest, OpensTheMapsTheProgressAllowsAndUnlocksANewOneOnce) {
    const LockCase& c = GetParam();
    if (c.completedUpTo >= 0) Complete(c.completedUpTo);
    GameState::LastFinishedLevel = c.lastFinished;
    AppController::CurrentLevel = c.currentLevel;
    if (c.nextSeen) MainMenuController::LockAnimationSeen().insert(c.lastFinished + 1);
    UnlockWatch watch;

    Build(kMaps);
    ASSERT_EQ(static_cast<int>(controller->MapSelectButtons.size()), kMaps);
    for (int id = 0; id < kMaps; ++id)
        EXPECT_EQ(Button(id).IsLocked, id >= c.openAtSetUp) << "map " << id;
    EXPECT_EQ(Selected(), c.selected);
    EXPECT_TRUE(Button(c.selected).IsSelected());
    if (c.animated < 0) {
        EXPECT_TRUE(watch.started.empty());
        EXPECT_EQ(GameState::LastFinishedLevel,
                  c.lastFinished < Quabb::QuabbDataController::LastLevelID() ? -2 : c.lastFinished);
        return;
    }
    EXPECT_EQ(watch.started, std::vector<int>{c.animated});
    EXPECT_TRUE(Button(c.animated).IsBeingUnlocked());
    // Taps wait for the unlock: a tap on an open map moves nothing.
    Tap(0);
    EXPECT_FALSE(controller->IsHopping());

    // The lock opens, then the figure hops from the finished map to the new one.
    StepSeconds(1.0f);
    EXPECT_EQ(watch.finished, std::vector<int>{c.animated});
    EXPECT_FALSE(Button(c.animated).IsLocked);
    StepSeconds(0.6f);
    EXPECT_EQ(Selected(), c.animated);
    EXPECT_FALSE(Button(c.animated).IsBeingUnlocked());
    EXPECT_TRUE(MainMenuController::LockAnimationSeen().contains(c.animated));
}

INSTANTIATE_TEST_SUITE_P(States, MapPathLockTest,
                         ::testing::Values(LockCase{"NoProgress", -1, -2, -1, false, 1, 0, -1},
                                           LockCase{"FirstCompletionOfMap4", 4, 4, 4, false, 5, 4, 5},
                                           LockCase{"ReplayOfMap4InTheSameProcess", 4, 4, 4, true, 6, 4, -1},
                                           LockCase{"AnOlderMapReplayed", 4, 2, 2, false, 6, 2, -1},
                                           LockCase{"EverythingCompleted", kMaps - 1, kMaps - 1, kMaps - 1,
                                                    false, kMaps, kMaps - 1, -1}),
                         [](const ::testing::TestParamInfo<LockCase>& info) {
                             return std::string(info.param.name);
                         });

class MapPathTest : public MenuFixture {};

TEST_F(MapPathTest, ATapOnAnotherOpenMapHopsThereInAHalfSecondArcOfHeightOne) {
    Complete(2);
    Build(kMaps);
    ASSERT_EQ(Selected(), 3);
    const Engine::Vector3 from = Button(3).GetTransform().Position();
    const Engine::Vector3 to = Button(1).GetTransform().Position();
    EXPECT_EQ(FigurePosition(), from);

    Tap(1);
    EXPECT_TRUE(controller->IsHopping());
    StepSeconds(0.25f);
    // Half way: over the middle of the two buttons, one unit up.
    const Engine::Vector3 middle = FigurePosition();
    EXPECT_NEAR(middle.x, (from.x + to.x) * 0.5f, 0.05f);
    EXPECT_NEAR(middle.y, (from.y + to.y) * 0.5f + 1.0f, 0.02f);
    StepSeconds(0.3f);
    EXPECT_FALSE(controller->IsHopping());
    EXPECT_EQ(FigurePosition(), to);
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(Button(1).IsSelected());
    EXPECT_FALSE(Button(3).IsSelected());
}

TEST_F(MapPathTest, ATapDuringAHopIsIgnored) {
    Complete(3);
    Build(kMaps);
    Tap(1);
    StepSeconds(0.125f);
    ASSERT_TRUE(controller->IsHopping());
    Tap(2);
    Tap(0);
    StepSeconds(0.5f);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(controller->newMapID, 1);
    EXPECT_EQ(FigurePosition(), Button(1).GetTransform().Position());
}

TEST_F(MapPathTest, ATapOnTheSelectedMapStartsIt) {
    Complete(1);
    Build(kMaps);
    ASSERT_EQ(Selected(), 2);
    Tap(2);
    EXPECT_TRUE(LoadingHandler::IsLoading());
    EXPECT_EQ(AppController::CurrentLevel, 2);
}

TEST_F(MapPathTest, ALockedMapShakesItsLockAndRefusesWithoutOverlappingTheSound) {
    Build(kMaps);
    Engine::StateAnimator* lock = Button(3).LockAnimator.Get();
    ASSERT_NE(lock, nullptr);
    Tap(3);
    Step();
    EXPECT_EQ(lock->CurrentStateName(), "Hit");
    const AudioPlayHandle first = controller->nono;
    Tap(3);
    Step();
    // The first refusal still sounds: no second one, but the lock shakes again.
    EXPECT_EQ(controller->nono, first);
    EXPECT_EQ(lock->CurrentStateName(), "Hit");
    EXPECT_EQ(Selected(), 0);
    EXPECT_FALSE(controller->IsHopping());
}

TEST_F(MapPathTest, APressOverTheInterfaceThatEndsOnAButtonSelectsNothing) {
    Complete(2);
    Build(kMaps);
    Tap(1, /*pressOverInterface*/ true);
    EXPECT_FALSE(controller->IsHopping());
    EXPECT_EQ(Selected(), 3);
}

TEST_F(MapPathTest, ADragPastTheFirstButtonOvershootsAndSpringsBack) {
    Build(kMaps);
    Engine::Transform& camera = controller->Cam.Get()->GetTransform();
    ASSERT_FLOAT_EQ(camera.Position().x, 0.0f);
    // The path follows the finger: dragging right shows what lies left of the first map.
    Quabb::EventQueue::NotifyOnPointerPress(0, false, {600.0f, 300.0f, 0.0f});
    float lowest = 0.0f;
    for (int frame = 1; frame <= 8; ++frame) {
        Quabb::EventQueue::NotifyOnPointerMove(0, false,
                                               {600.0f + 30.0f * static_cast<float>(frame), 300.0f, 0.0f});
        Step();
        lowest = std::min(lowest, camera.Position().x);
    }
    Quabb::EventQueue::NotifyOnPointerRelease(0, {840.0f, 300.0f, 0.0f});
    EXPECT_LT(lowest, -0.05f);
    StepSeconds(5.0f);
    EXPECT_NEAR(camera.Position().x, 0.0f, 0.01f);
}

TEST_F(MapPathTest, AnEmptyManifestBuildsNoPathAndStartsNothing) {
    Build(0);
    EXPECT_TRUE(controller->MapSelectButtons.empty());
    EXPECT_EQ(controller->currentlySelectedButton.Get(), nullptr);
    controller->StartCurrentMap();
    EXPECT_FALSE(LoadingHandler::IsLoading());
    Quabb::EventQueue::NotifyOnPointerPress(0, false, {683.0f, 384.0f, 0.0f});
    Quabb::EventQueue::NotifyOnPointerRelease(0, {683.0f, 384.0f, 0.0f});
    StepSeconds(0.5f);
    EXPECT_FALSE(LoadingHandler::IsLoading());
}

} // namespace
} // namespace GameTests
