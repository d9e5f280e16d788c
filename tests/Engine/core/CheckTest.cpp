// The check for conditions our own code must never break.

#include "support/CapturedLog.h"

#include "Engine/core/Check.h"

#include <gtest/gtest.h>

namespace {

// Both tests in this group read the captured log after the check has run, so the capture object
// has to be constructed first.
TEST(CheckTest, AHeldConditionDoesNothing) {
    TestSupport::CapturedLog log;
    QUABB_CHECK(1 + 1 == 2, "arithmetic");
    EXPECT_TRUE(Engine::Log::Captured().empty());
}

#if defined(DEVELOPMENT_BUILD)
TEST(CheckDeathTest, ABrokenConditionStopsADevelopmentBuildNamingThePlace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(QUABB_CHECK(2 < 1, "order"), "Check failed: 2 < 1 \\(order\\) at .*CheckTest\\.cpp:[0-9]+");
}
#else
TEST(CheckTest, ABrokenConditionIsLoggedOncePerPlace) {
    TestSupport::CapturedLog log;
    // The one macro line fails at i = 0, 1 and 2, yet a single entry is expected. Writing the
    // check out three times would make three places.
    for (int i = 0; i < 3; ++i)
        QUABB_CHECK(i < 0, "never negative");
    ASSERT_EQ(Engine::Log::Captured().size(), 1u);
    EXPECT_NE(Engine::Log::Captured()[0].message.find("never negative"), std::string::npos);
}
#endif

} // namespace
