/*
 * Counts pooled tweens from one number to another and checks both the values shown and the order
 * of their callbacks. Watched takes a tween from the pool, settles it on a start value and then
 * attaches callbacks that write into told; a test sets a new amount, steps the host and reads
 * told. A tween that was taken has to be released, by the test or by TearDown.
 */
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "ExternalShared/ui/effects/FloatTween.h"
#include "ExternalShared/ui/effects/IntTween.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// What a tween told its owner, in order: repaints as (shown, target), finishes as "finish".
struct Told {
    std::vector<std::pair<int, int>> repaints;
    std::vector<std::string> order;
};

class TweenTest : public RuntimeTests::FreshRuntimeTest {
protected:
    // Release sets the pointer to null and accepts null, so a test may have released the tween
    // itself.
    void TearDown() override {
        IntTween::Release(tween);
        FreshRuntimeTest::TearDown();
    }

    // Stop brings the display to the start value at once, and the callbacks come after it so that
    // this setup is not recorded. A test calling this twice releases the tween in between, as the
    // single pointer would lose the first.
    IntTween* Watched(int shown) {
        tween = IntTween::Get();
        tween->amount(shown);
        tween->Stop();
        tween->OnRepaint = [this](int displayed, int target) {
            told.repaints.emplace_back(displayed, target);
            told.order.push_back("repaint " + std::to_string(displayed));
        };
        tween->OnFinish = [this] { told.order.push_back("finish"); };
        return tween;
    }

    IntTween* tween = nullptr;
    Told told;
};

TEST_F(TweenTest, RisesTowardsTheTargetAndEndsOnIt) {
    Watched(100)->amount(200);
    EXPECT_TRUE(tween->IsRunning());
    Steps(200, 1.0f / 30.0f);
    EXPECT_FALSE(tween->IsRunning());
    ASSERT_GE(told.repaints.size(), 3u);
    int previous = 100;
    for (const auto& [shown, target] : told.repaints) {
        EXPECT_EQ(target, 200);
        EXPECT_GE(shown, previous);
        EXPECT_LE(shown, 200);
        previous = shown;
    }
    EXPECT_LT(told.repaints.front().first, 200);
    // A count that runs out by itself reports finish before its last repaint, the reverse of what
    // Stop does. The size check comes first because size() - 2 would wrap on a shorter list.
    ASSERT_GE(told.order.size(), 2u);
    EXPECT_EQ(told.order[told.order.size() - 2], "finish");
    EXPECT_EQ(told.order.back(), "repaint 200");
}

TEST_F(TweenTest, TargetCases) {
    struct Case {
        const char* name;
        int shown;
        int target;
        std::vector<std::string> order; // told at once
        bool running;
    };
    // Writing the value already shown repaints but reports no finish, since nothing was running;
    // the running tween further down gets both.
    const Case cases[] = {
        {"new target equal to the display ends at once", 100, 100, {"repaint 100"}, false},
        {"falling count starts running", 100, 40, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told = {};
        Watched(c.shown)->amount(c.target);
        EXPECT_EQ(told.order, c.order);
        EXPECT_EQ(tween->IsRunning(), c.running);
        IntTween::Release(tween);
    }
    // A display that stands between two targets: writing its value as the new target ends it.
    told = {};
    Watched(0)->amount(10);
    host->Step(0.1f);
    const int shown = told.repaints.back().first;
    told = {};
    tween->amount(shown);
    EXPECT_EQ(told.order, (std::vector<std::string>{"repaint " + std::to_string(shown), "finish"}));
    EXPECT_FALSE(tween->IsRunning());
}

TEST_F(TweenTest, FallingCountNeverPassesTheTarget) {
    Watched(50)->amount(-7);
    Steps(300, 1.0f / 30.0f);
    for (const auto& [shown, target] : told.repaints)
        EXPECT_GE(shown, -7);
    EXPECT_EQ(told.repaints.back(), std::make_pair(-7, -7));
}

TEST_F(TweenTest, DisabledTweenHoldsItsDisplay) {
    bool enabled = true;
    Watched(0)->amount(100);
    tween->Enabled = [&enabled] { return enabled; };
    host->Step(0.1f);
    const std::size_t seen = told.repaints.size();
    enabled = false;
    Steps(10, 0.1f);
    EXPECT_EQ(told.repaints.size(), seen);
    // diff is what is left to count: the target minus the display.
    EXPECT_EQ(tween->diff(), 100 - told.repaints.back().first);
    enabled = true;
    host->Step(0.1f);
    EXPECT_GT(told.repaints.back().first, told.repaints[seen - 1].first);
}

TEST_F(TweenTest, StopJumpsToTheTargetAndPauseDoesNotHoldIt) {
    Watched(0)->amount(100);
    // The count runs on unscaled time: a paused game still counts.
    host->SetTimeScale(0.0f);
    host->Step(0.1f);
    EXPECT_GT(told.repaints.back().first, 0);
    told = {};
    tween->Stop();
    EXPECT_EQ(told.order, (std::vector<std::string>{"repaint 100", "finish"}));
    EXPECT_FALSE(tween->IsRunning());
    EXPECT_EQ(tween->diff(), 0);
}

TEST_F(TweenTest, ReleasedTweenComesBackClean) {
    Watched(0)->amount(100);
    tween->Speed = 9.0f;
    tween->Enabled = [] { return true; };
    // Kept apart because Release clears tween, and compared later to show that the pool hands out
    // the same object.
    IntTween* released = tween;
    IntTween::Release(tween);
    EXPECT_EQ(tween, nullptr);
    IntTween::Release(tween); // nothing
    EXPECT_FALSE(released->IsRunning());
    tween = IntTween::Get();
    EXPECT_EQ(tween, released);
    EXPECT_FALSE(tween->OnRepaint || tween->OnFinish || tween->Enabled);
    EXPECT_EQ(tween->Speed, 3.0f);
    EXPECT_EQ(tween->amount(), 0);
    EXPECT_EQ(tween->diff(), 0);
    Steps(5);
    EXPECT_TRUE(told.order.empty());
}

TEST_F(TweenTest, FloatTweenEndsBelowItsThreshold) {
    // TearDown knows nothing of this tween, so the test releases it itself at the end.
    FloatTween* value = FloatTween::Get();
    std::vector<float> shown;
    int finished = 0;
    value->OnRepaint = [&shown](float displayed, float) { shown.push_back(displayed); };
    value->OnFinish = [&finished] { ++finished; };
    value->amount(1.0f);
    EXPECT_FLOAT_EQ(value->diff(), 1.0f);
    Steps(400, 1.0f / 30.0f);
    // The count has to end by itself within the 400 steps, finishing once and showing the target,
    // not a value just short of it.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(value->IsRunning());
    EXPECT_FLOAT_EQ(shown.back(), 1.0f);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_GE(shown[i], shown[i - 1]);
    FloatTween::Release(value);
}

} // namespace
