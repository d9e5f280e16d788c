#pragma once

// Shared by the framework runtime's tests: a fresh engine host, fresh framework statics and
// resources, and a quiet, captured log for every test.

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/resources/Resources.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <memory>

namespace RuntimeTests {

class FreshRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::CaptureLog();
        Engine::Resources::ResetForTests();
        host = std::make_unique<Engine::Host>();
    }
    void TearDown() override {
        host.reset();
        Engine::Resources::ResetForTests();
        Engine::Log::ResetForTests();
    }

    void Steps(int count, float delta = 0.25f) {
        for (int i = 0; i < count; ++i) host->Step(delta);
    }

    std::unique_ptr<Engine::Host> host;
};

} // namespace RuntimeTests
