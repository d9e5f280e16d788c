/*
 * Steps an engine host and checks that the engine's time scale is the product of factors stored
 * under integer keys, and that pausing, fades, interpolations, slow motion and timers work through
 * those factors. Pausing uses key 0 and slow motion key -1; the tests choose other keys for their
 * own factors. Fades and timers are routines that advance as the host steps, some already inside
 * the call that starts them. The state is static and shared, so the tests depend on the base
 * fixture giving each of them a fresh start.
 */
#include "ExternalShared/runtime/routines/GameManager.h"

#include "RuntimeFixture.h"

#include "Engine/resources/Resources.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "support/CountingAllocator.h"

#include <cmath>
#include <vector>

namespace {

using RuntimeTests::RuntimeTest;

// Stands for "no entry under this key". The factors used here are 0 or more, so it cannot be
// mistaken for one; it has nothing to do with key -1.
constexpr float kAbsent = -1.0f;

class GameManagerTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The handlers count raised events, not calls, which is how a second pause that changes
        // nothing is noticed.
        GameManager::OnPause().Add([this] { ++pauses; });
        GameManager::OnResume().Add([this] { ++resumes; });
    }

    // Folds the found flag and the value into one float, so a missing factor can stand in a list
    // of expected values beside real ones.
    static float Factor(int key) {
        bool has = false;
        float value = 0.0f;
        GameManager::GetTimeScaleModifier(key, has, value);
        return has ? value : kAbsent;
    }
    // The factor of `key` after each of `count` frames.
    std::vector<float> FactorPerFrame(int key, int count, float delta = kFrame) {
        std::vector<float> values;
        for (int i = 0; i < count; ++i) {
            // Steps first and reads afterwards: element 0 is the state after one frame. What the
            // starting call itself did has to be checked before this helper is used.
            host->Step(delta);
            values.push_back(Factor(key));
        }
        return values;
    }
    static void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
        // Leaves the helper on a length mismatch, since the loop indexes both lists by the length
        // of the first.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "at " << i;
    }

    int pauses = 0;
    int resumes = 0;
};

TEST_F(GameManagerTest, TheScaleIsTheProductOfTheFactors) {
    EXPECT_EQ(GameManager::CurrentTimeScale(), 1.0f);
    GameManager::AddTimeScaleModifier(2, 0.5f);
    GameManager::AddTimeScaleModifier(10, 0.5f);
    EXPECT_EQ(GameManager::CurrentTimeScale(), 0.25f);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.25f);
    // The new value replaces the 0.5 under this key and is not multiplied into it: 0.5 * 4 = 2.
    GameManager::ChangeTimeScaleModifier(10, 4.0f);
    EXPECT_EQ(Engine::Time::TimeScale(), 2.0f);
    GameManager::RemoveTimeScaleModifier(2);
    GameManager::RemoveTimeScaleModifier(99); // absent: harmless
    EXPECT_EQ(Engine::Time::TimeScale(), 4.0f);
    EXPECT_EQ(Factor(2), kAbsent);

    // The argument is an extra multiplier for the engine's scale alone: 4 * 0.5 = 2 is applied
    // while the product of the stored factors stays 4.
    GameManager::UpdateTimeScale(0.5f);
    EXPECT_EQ(Engine::Time::TimeScale(), 2.0f);
    EXPECT_EQ(GameManager::CurrentTimeScale(), 4.0f);
    // The fixed step follows the scale the engine runs at, not the stored product: 0.02 * 2 =
    // 0.04, where the product would give 0.08.
    EXPECT_FLOAT_EQ(GameManager::ConvertTimeScaleToFixeDeltaTime(), 0.04f);
    GameManager::SetDefault();
    EXPECT_FLOAT_EQ(GameManager::ConvertTimeScaleToFixeDeltaTime(), 0.02f);
}

// The per-tick work of a fade or an interpolation: overwriting a factor and recomputing.
TEST_F(GameManagerTest, ChangingAPresentFactorAllocatesNothing) {
    GameManager::AddTimeScaleModifier(1, 0.5f);
    GameManager::AddTimeScaleModifier(2, 0.5f);
    // Opened after both factors exist, because adding an entry may allocate; the counted part just
    // overwrites one.
    TestSupport::AllocationScope scope;
    GameManager::ChangeTimeScaleModifier(2, 0.75f);
    GameManager::UpdateTimeScale();
    EXPECT_FALSE(GameManager::IsPaused());
    EXPECT_EQ(GameManager::RealUnscaledDeltaTime(), kFrame);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(GameManager::CurrentTimeScale(), 0.375f);
}

TEST_F(GameManagerTest, PauseStopsTimeOnceAndResumeLiftsItAtOnce) {
    // A factor besides the pause, so that resuming has to come back to 0.5 and not simply to 1.
    GameManager::AddTimeScaleModifier(3, 0.5f);
    GameManager::Pause();
    GameManager::Pause();
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(GameManager::IsPaused());
    Frames(1);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    // The manager's real frame time is 0 during a pause while the engine's unscaled one runs on.
    // Work that must stand still in a pause reads the former.
    EXPECT_EQ(GameManager::RealUnscaledDeltaTime(), 0.0f);
    EXPECT_EQ(Engine::Time::UnscaledDeltaTime(), kFrame);

    GameManager::Resume();
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(GameManager::IsPaused());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.5f);
    EXPECT_EQ(GameManager::RealUnscaledDeltaTime(), kFrame);
    GameManager::Resume();
    // Resuming with a fade is ignored as well when nothing is paused: no event and no new fade.
    GameManager::Resume(0.5f);
    EXPECT_EQ(resumes, 1);
}

TEST_F(GameManagerTest, FadingResumeClimbsOnRealTime) {
    GameManager::Pause();
    GameManager::Resume(0.5f);
    EXPECT_EQ(resumes, 1); // at once, not at the end of the fade
    // The game counts as paused until the fade is complete, although the resume event has already
    // been raised.
    EXPECT_TRUE(GameManager::IsPaused());
    std::vector<float> scales;
    std::vector<float> realDeltas;
    for (int i = 0; i < 5; ++i) {
        // Four steps of 0.125 s fill the 0.5 s fade, a quarter of the scale each. It could not
        // leave scale 0 if it counted scaled time.
        host->Step(0.125f);
        scales.push_back(Engine::Time::TimeScale());
        realDeltas.push_back(GameManager::RealUnscaledDeltaTime());
    }
    ExpectNear(scales, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f});
    ExpectNear(realDeltas, {0.0f, 0.0f, 0.0f, 0.125f, 0.125f});
    EXPECT_FALSE(GameManager::IsPaused());
    EXPECT_EQ(pauses, 1);
}

TEST_F(GameManagerTest, PauseDuringAFadeStopsItAndPausesAgain) {
    GameManager::Pause();
    GameManager::Resume(1.0f);
    Frames(2);
    EXPECT_NEAR(Factor(0), 0.5f, 1e-6f);
    GameManager::Pause();
    // The resume event went out when the fade began, so pausing in the middle of it is a new pause
    // with its own event.
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(Factor(0), 0.0f);
    // Six frames are more than the two the fade had left, so a fade still running would show up as
    // a factor above 0.
    ExpectNear(FactorPerFrame(0, 6), std::vector<float>(6, 0.0f));
    EXPECT_TRUE(GameManager::IsPaused());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
}

TEST_F(GameManagerTest, ImmediateResumeDuringAFadeStaysResumed) {
    GameManager::Pause();
    GameManager::Resume(1.0f);
    Frames(2);
    GameManager::Resume();
    // One event from the start of the fade and one from the immediate resume that cuts it short.
    EXPECT_EQ(resumes, 2);
    // The pause factor is removed, not left at 1, and the abandoned fade does not bring it back in
    // the time it had left.
    ExpectNear(FactorPerFrame(0, 4), std::vector<float>(4, kAbsent));
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(GameManagerTest, FactorInterpolationEndsAtItsTargetAndStays) {
    int finished = 0;
    // Key 7 goes from 1 to 0 over 2 s: four frames make 1 s and a factor of 0.5. At the end the
    // factor stays stored with its target value.
    GameManager::LerpTimeModifier(7, 1.0f, 0.0f, 2.0f, [&finished] { ++finished; });
    Frames(4);
    EXPECT_NEAR(Factor(7), 0.5f, 1e-6f);
    Frames(6);
    EXPECT_EQ(Factor(7), 0.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    // Real time drives it, so it ended although the scale went to 0 on the way.
}

TEST_F(GameManagerTest, ANewInterpolationReplacesTheRunningOne) {
    int firstFinished = 0;
    GameManager::LerpTimeModifier(7, 1.0f, 0.0f, 1.0f, [&firstFinished] { ++firstFinished; });
    Frames(2);
    // Another key, and still the interpolation on key 7 stops: one runs at a time. The replaced
    // one keeps its last factor and does not report an end.
    GameManager::LerpTimeModifier(8, 0.5f, 1.0f, 0.5f);
    Frames(4);
    EXPECT_EQ(firstFinished, 0);
    EXPECT_NEAR(Factor(7), 0.5f, 1e-6f); // left where the first stopped
    EXPECT_EQ(Factor(8), 1.0f);
}

// 0.3 over a 0.5 s fade for 3 s, in quarter-second frames. The start call counts the frame
// it runs in.
TEST_F(GameManagerTest, SlowMotionProfile) {
    int finished = 0;
    float lastElapsed = 0.0f;
    GameManager::BulletTime(
        0.3f, 0.5f, 3.0f, [&lastElapsed](float elapsed) { lastElapsed = elapsed; },
        [&finished] { ++finished; });
    // Half of the 0.5 s fade has passed within the call: 1 - 0.7 * 0.5 = 0.65.
    EXPECT_NEAR(Factor(-1), 0.65f, 1e-5f);
    // The 3 s include both fades. Frame 1 reaches 0.3 at 0.5 s, frame 9 is the last at 0.3 at 2.5
    // s, frames 10 and 11 climb through 0.65 to 1 at 3 s, and the next one removes the factor.
    std::vector<float> expected(9, 0.3f);
    expected.insert(expected.end(), {0.65f, 1.0f, kAbsent, kAbsent});
    ExpectNear(FactorPerFrame(-1, 13), expected);
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(lastElapsed, 3.0f);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(GameManagerTest, SlowMotionWithoutDurationStaysAndFinishesOnArrival) {
    int finished = 0;
    GameManager::BulletTime(0.3f, 0.5f, nullptr, [&finished] { ++finished; });
    Frames(1);
    // The fade is complete in this frame, 0.25 s from the call and 0.25 s from the step, but the
    // callback comes one frame after the arrival.
    EXPECT_EQ(finished, 0);
    Frames(1);
    EXPECT_EQ(finished, 1);
    ExpectNear(FactorPerFrame(-1, 4), std::vector<float>(4, 0.3f));
    EXPECT_NEAR(Engine::Time::TimeScale(), 0.3f, 1e-6f);
}

TEST_F(GameManagerTest, ASecondSlowMotionStartsFromTheCurrentFactor) {
    int firstFinished = 0;
    GameManager::BulletTime(0.2f, 1.0f, 5.0f, nullptr, [&firstFinished] { ++firstFinished; });
    Frames(1);
    EXPECT_NEAR(Factor(-1), 0.6f, 1e-6f);
    GameManager::BulletTime(0.5f, 0.5f);
    // The new fade sets out from 0.6, not from 1: half of the way to 0.5 is 0.55.
    EXPECT_NEAR(Factor(-1), 0.55f, 1e-6f);
    // Five more seconds take the first run past its own 5 s, so its callback would have fired if
    // it had merely been covered up.
    Frames(20);
    EXPECT_NEAR(Factor(-1), 0.5f, 1e-6f);
    EXPECT_EQ(firstFinished, 0);
}

TEST_F(GameManagerTest, SlowMotionClampsItsScaleAndStandsStillWhilePaused) {
    // A scale above 1 is cut to 1, and a fade of 0 s arrives before the call returns.
    GameManager::BulletTime(2.0f, 0.0f);
    EXPECT_EQ(Factor(-1), 1.0f);

    GameManager::Pause();
    GameManager::BulletTime(0.0f, 1.0f);
    ExpectNear(FactorPerFrame(-1, 3), {1.0f, 1.0f, 1.0f});
    GameManager::Resume();
    // Neither the start call nor the three paused frames moved the fade, so these two frames are
    // its first 0.5 s of 1 s.
    Frames(2);
    EXPECT_NEAR(Factor(-1), 0.5f, 1e-6f);
}

TEST_F(GameManagerTest, TimerRoutinesEndOnTheExactValue) {
    std::vector<float> forward, backward, scaled;
    GameManager::FrameEnumerator(0.5f, [&forward](float t) { forward.push_back(t); });
    GameManager::BackwardFrameEnumerator(0.5f, [&backward](float t) { backward.push_back(t); });
    Frames(4);
    // The start call reports 0.25 and frame 1 reports 0.5; one more call then hands over the exact
    // end value, even if it repeats the last one.
    ExpectNear(forward, {0.25f, 0.5f, 0.5f});
    ExpectNear(backward, {0.25f, 0.0f, 0.0f});

    Engine::Time::SetTimeScale(0.5f);
    // Lets a frame pass at the new scale, because the start call reads the frame time of the
    // current frame.
    Frames(1);
    GameManager::ScaledFrameEnumerator(0.3f, [&scaled](float t) { scaled.push_back(t); });
    Frames(4);
    // Steps of 0.125 s overshoot 0.3 and report 0.375; the closing call brings the value back to
    // exactly 0.3.
    ExpectNear(scaled, {0.125f, 0.25f, 0.375f, 0.3f});

    std::vector<float> paused;
    GameManager::Pause();
    Engine::RoutineHandle timer =
        GameManager::FrameEnumerator(0.25f, [&paused](float t) { paused.push_back(t); });
    Frames(3);
    EXPECT_TRUE(timer.IsRunning());
    ExpectNear(paused, {0.0f, 0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(GameManager::FrameEnumerator(0.0f).IsRunning());
}

TEST_F(GameManagerTest, SetDefaultStopsAFadeAndClearsEveryFactor) {
    GameManager::AddTimeScaleModifier(4, 0.5f);
    GameManager::Pause();
    GameManager::Resume(1.0f);
    Frames(1);
    GameManager::SetDefault();
    EXPECT_TRUE(GameManager::TimeScaleModifiers().Empty());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    // Long enough for the 1 s fade to finish, so a fade that was not stopped would have put its
    // factor back.
    Frames(4);
    EXPECT_TRUE(GameManager::TimeScaleModifiers().Empty());
}

TEST_F(GameManagerTest, BetweenSceneLoadResetsTimeAndSavesOnlyWhenAsked) {
    int saves = 0;
    int beforeLoads = 0;
    GameManager::SetStorageSaveAll([&saves] {
        ++saves;
        return true;
    });
    GameManager::OnBeforeLevelLoaded().Add([&beforeLoads] { ++beforeLoads; });
    // The counter is compared with its value here, not with 0, so earlier releases do not matter.
    const int released = Engine::Resources::ReleaseUnusedCount();

    GameManager::AddTimeScaleModifier(5, 0.25f);
    GameManager::Pause();
    GameManager::BetweenSceneLoad();
    EXPECT_EQ(saves, 0);
    // Added again because the first call cleared the factors; the second call needs something to
    // reset as well.
    GameManager::AddTimeScaleModifier(5, 0.25f);
    GameManager::BetweenSceneLoad(true);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(beforeLoads, 2);
    EXPECT_EQ(Engine::Resources::ReleaseUnusedCount(), released + 2);
    EXPECT_TRUE(GameManager::TimeScaleModifiers().Empty());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(GameManager::IsPaused());

    GameManager::SetStorageSaveAll(nullptr);
    GameManager::BetweenSceneLoad(true); // no storage installed: nothing to save
}

TEST_F(GameManagerTest, SceneEventsReachTheirListeners) {
    std::vector<int> seen;
    // Sign and offset mark the source: -2 is an unload, 4 a load and 104 an activation, so one
    // list shows both the event and the order.
    GameManager::OnSceneUnloadedListeners().Add([&seen](int index) { seen.push_back(-index); });
    GameManager::OnSceneLoadedListeners().Add([&seen](int index) { seen.push_back(index); });
    GameManager::OnSceneActivatedListeners().Add([&seen](int index) { seen.push_back(100 + index); });
    GameManager::OnSceneUnloaded(2);
    GameManager::OnSceneLoaded(4);
    GameManager::OnSceneActivated(4);
    GameManager::HandleInterfaces(); // no handlers: nothing
    EXPECT_EQ(seen, (std::vector<int>{-2, 4, 104}));
}

TEST_F(GameManagerTest, UnknownCallbackIdsAreIgnored) {
    GameManager::AddTimeScaleModifier(1, 0.5f);
    // Neither 9 nor -1 matches a known callback, and the count below shows that no factor was
    // added for them.
    GameManager::Instance().OnCallback(9, 0.25f);
    GameManager::Instance().OnCallback(-1, 0.25f);
    EXPECT_EQ(GameManager::TimeScaleModifiers().Count(), 1u);
}

} // namespace
