/*
 * Checks that input events are buffered by frame: Queue calls record what happened, and NewFrame
 * makes those events the current ones that the query functions read. A key or pointer press is
 * visible for one frame, while pointer position and held touches persist. The state belongs to the
 * Engine::Host alive at the time, so each fixture creates one, and a test steps time by calling
 * NewFrame itself.
 */
#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"

#include <gtest/gtest.h>

#include <memory>

using Engine::Input;
using Engine::Key;

namespace {

// Input belongs to a host; each test has its own, driven by hand through NewFrame.
class InputTest : public ::testing::Test {
protected:
    // Held by pointer so that a test can destroy the host and build another while it runs.
    std::unique_ptr<Engine::Host> host = std::make_unique<Engine::Host>();
};

TEST_F(InputTest, QueuedPressesBelongToTheNextFrameOnly) {
    Input::QueuePointerDown();
    Input::QueueKeyDown(Key::Return);
    EXPECT_FALSE(Input::PointerWentDown()) << "a press counts from the frame after it was queued";
    EXPECT_FALSE(Input::KeyWentDown(Key::Return));

    Input::NewFrame();
    EXPECT_TRUE(Input::PointerWentDown());
    EXPECT_TRUE(Input::KeyWentDown(Key::Return));
    EXPECT_FALSE(Input::KeyWentDown(Key::Escape));

    Input::QueueKeyDown(Key::Escape); // during the frame: it is the next frame's
    EXPECT_FALSE(Input::KeyWentDown(Key::Escape));
    Input::NewFrame();
    EXPECT_FALSE(Input::PointerWentDown());
    EXPECT_FALSE(Input::KeyWentDown(Key::Return));
    EXPECT_TRUE(Input::KeyWentDown(Key::Escape));

    // With nothing queued in between, Escape lasts one frame; holding a press longer would make a
    // single key stroke act twice.
    Input::NewFrame();
    EXPECT_FALSE(Input::KeyWentDown(Key::Escape));
}

TEST_F(InputTest, PointerPositionStaysUntilMovedAndOutOfRangeKeysAreIgnored) {
    // The position is state, not an event, so two empty frames leave it as it was.
    Input::SetPointerPosition({12.0f, 34.0f});
    Input::NewFrame();
    Input::NewFrame();
    EXPECT_EQ(Input::PointerPosition().x, 12.0f);
    EXPECT_EQ(Input::PointerPosition().y, 34.0f);

    // Values that name no real key are dropped when queued and answer false when asked about, so
    // neither call may use them as an index unchecked.
    Input::QueueKeyDown(Key::Count);
    Input::QueueKeyDown(static_cast<Key>(200));
    Input::NewFrame();
    EXPECT_FALSE(Input::KeyWentDown(Key::Count));
    EXPECT_FALSE(Input::KeyWentDown(static_cast<Key>(200)));
}

// Leaves one press current and another still queued, so both buffers have something to lose when
// the host is replaced.
TEST_F(InputTest, ANewHostDropsQueuedAndCurrentPresses) {
    Input::QueuePointerDown();
    Input::NewFrame();
    Input::QueueKeyDown(Key::Space);
    // The old host is destroyed first; plain assignment would build the new one while the old one
    // still existed.
    host.reset();
    host = std::make_unique<Engine::Host>();
    EXPECT_FALSE(Input::PointerWentDown());
    Input::NewFrame();
    EXPECT_FALSE(Input::KeyWentDown(Key::Space));
}

} // namespace

namespace {

using Engine::TouchPhase;

class TouchTest : public ::testing::Test {
protected:
    Engine::Host host;
};

// A touch lives from Pressed to Released, and NewFrame advances it even when no event arrives:
// Pressed turns into Holding by itself.
TEST_F(TouchTest, APressDragAndReleaseRunThroughTheirPhases) {
    Input::QueueTouch(0, TouchPhase::Pressed, {10.0f, 10.0f});
    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Pressed);

    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Holding);

    Input::QueueTouch(0, TouchPhase::Moving, {14.0f, 10.0f});
    Input::QueueTouch(0, TouchPhase::Moving, {16.0f, 13.0f});
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moving);
    // Measured from the previous frame's position: (10, 10) to (16, 13) is (6, 3), the sum of (4,
    // 0) and (2, 3).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition.x, 6.0f) << "the moves of one frame add up";
    EXPECT_EQ(Input::GetTouch(0).deltaPosition.y, 3.0f);

    Input::QueueTouch(0, TouchPhase::Released, {16.0f, 13.0f});
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Released);
    // A released touch stays readable for one frame, then leaves the list.
    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// A press and release queued together are spread over two frames, so code that looks once per
// frame misses neither phase.
TEST_F(TouchTest, ATapWithinOneFrameIsSeenDownThenUpAndStrayEventsAreIgnored) {
    Input::QueueTouch(3, TouchPhase::Moving, {1.0f, 1.0f}); // never went down
    Input::QueueTouch(1, TouchPhase::Pressed, {5.0f, 5.0f});
    Input::QueueTouch(1, TouchPhase::Released, {5.0f, 5.0f});
    Input::NewFrame();
    ASSERT_EQ(Input::TouchCount(), 1);
    // The argument of GetTouch is a place in the list, not a finger: finger 1 sits at index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Pressed);
    Input::NewFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Released);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range gives a default touch";
}

} // namespace
