#pragma once

#include "Engine/core/Log.h"
#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "Engine/loop/Time.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RuntimeTests {

// A fresh engine and fresh framework statics per test; frames of a quarter second.
class RuntimeTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.25f;

    void SetUp() override {
        TestSupport::CaptureLog();
        host = std::make_unique<Engine::Host>();
        host->Step(kFrame); // later starts read a real frame time, as in a running game
    }
    void TearDown() override {
        host.reset();
        Engine::Log::ResetForTests();
    }

    void Frames(int count, float delta = kFrame) {
        for (int i = 0; i < count; ++i)
            host->Step(delta);
    }

    std::unique_ptr<Engine::Host> host;
    std::vector<std::string> lines;
};

} // namespace RuntimeTests
