/*
 * Tests the log through its in-memory capture. The log is reached through static calls and so
 * shared between tests; the fixture starts the capture before each test and resets the log
 * afterwards, which keeps lines and the enabled switch from leaking into the next test.
 */
#include "Engine/core/Log.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::CaptureLog(); }
    void TearDown() override { Engine::Log::ResetForTests(); }
};

TEST_F(LogTest, CapturesLinesWithTheirLevel) {
    Engine::Log::Warning("low fuel");
    Engine::Log::Exception(std::runtime_error("boom"));
    ASSERT_EQ(Engine::Log::Captured().size(), 2u);
    EXPECT_TRUE(Engine::Log::Contains("low fuel", Engine::LogLevel::Warning));
    // The level must match as well as the text.
    EXPECT_FALSE(Engine::Log::Contains("low fuel", Engine::LogLevel::Error));
    EXPECT_TRUE(Engine::Log::Contains("boom", Engine::LogLevel::Exception));
}

TEST_F(LogTest, SwitchedOffWritesNothing) {
    Engine::Log::SetEnabled(false);
    Engine::Log::Error("hidden");
    EXPECT_TRUE(Engine::Log::Captured().empty());
    Engine::Log::SetEnabled(true);
    Engine::Log::Error("shown");
    EXPECT_EQ(Engine::Log::Captured().size(), 1u);
}

} // namespace
