#include "Engine/input/Input.h"

#include <gtest/gtest.h>

using Engine::Input;
using Engine::Key;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::ResetForTests(); }
    void TearDown() override { Input::ResetForTests(); }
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

    Input::NewFrame();
    EXPECT_FALSE(Input::KeyWentDown(Key::Escape));
}

TEST_F(InputTest, PointerPositionStaysUntilMovedAndOutOfRangeKeysAreIgnored) {
    Input::SetPointerPosition({12.0f, 34.0f});
    Input::NewFrame();
    Input::NewFrame();
    EXPECT_EQ(Input::PointerPosition().x, 12.0f);
    EXPECT_EQ(Input::PointerPosition().y, 34.0f);

    Input::QueueKeyDown(Key::Count);
    Input::QueueKeyDown(static_cast<Key>(200));
    Input::NewFrame();
    EXPECT_FALSE(Input::KeyWentDown(Key::Count));
    EXPECT_FALSE(Input::KeyWentDown(static_cast<Key>(200)));
}

TEST_F(InputTest, ResetClearsQueuedAndCurrentPresses) {
    Input::QueuePointerDown();
    Input::NewFrame();
    Input::QueueKeyDown(Key::Space);
    Input::ResetForTests();
    EXPECT_FALSE(Input::PointerWentDown());
    Input::NewFrame();
    EXPECT_FALSE(Input::KeyWentDown(Key::Space));
}

} // namespace
