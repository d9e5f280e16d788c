#pragma once

#include "Engine/core/Random.h"

#include <gtest/gtest.h>

// Routes the engine's shared generator through a scripted source for one test; a test
// that pushes draws expects every one of them to be taken.
class ScriptedRandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Random::ResetForTests();
        Engine::Random::SetSource(&source);
    }
    void TearDown() override {
        EXPECT_EQ(source.Pending(), 0u) << "scripted draws left over";
        Engine::Random::SetSource(nullptr);
        Engine::Random::ResetForTests();
    }

    Engine::ScriptedRandomSource source;
};

// The built-in generator, reseeded, for tests that draw many times and check only properties.
class SeededRandomTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Random::ResetForTests(); }
    void TearDown() override { Engine::Random::ResetForTests(); }
};
