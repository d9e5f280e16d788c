#include "Engine/loop/Host.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A facade of the kind the framework has: state through StateOf, and a static of its own that
// joins the resets.
struct Tally {
    static inline int kept = 0;
    static int& Held() { return FrameworkStatics::StateOf<Tally, int>(); }
    static void Keep(int value) {
        static const bool registered = (FrameworkStatics::AddReset(&ResetForTests), true);
        (void)registered;
        kept = value;
    }
    static void ResetForTests() {
        kept = 0;
        Held() = 0;
    }
};

TEST(FrameworkLifetimeTest, WhatAGameSetGoesWithItsHost) {
    TestSupport::CapturedLog log;
    std::optional<Engine::Host> host;
    host.emplace();
    Tally::Held() = 5;
    Tally::Keep(7);
    EXPECT_EQ(Tally::Held(), 5);
    host.reset();
    EXPECT_EQ(Tally::kept, 0) << "the resets run as the host ends";

    host.emplace();
    EXPECT_EQ(Tally::Held(), 0) << "a new host has its own state";
    Tally::Held() = 3;
    host.reset();
    EXPECT_EQ(Tally::Held(), 0) << "without a host the process's state stands in";
}

TEST(FrameworkLifetimeTest, WithoutAHostTheStateLastsUntilTheResets) {
    Tally::Held() = 4;
    EXPECT_EQ(Tally::Held(), 4);
    FrameworkStatics::ResetForTests();
    EXPECT_EQ(Tally::Held(), 0);
}

} // namespace
