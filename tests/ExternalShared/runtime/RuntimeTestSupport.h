#pragma once

// Shared by the framework runtime's tests: a fresh engine host (and with it fresh framework
// statics), what stays process-wide reset, and a quiet, captured log for every test.

#include "Engine/loop/Host.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "support/CapturedLog.h"
#include "support/ProcessState.h"

#include <gtest/gtest.h>

#include <memory>

namespace RuntimeTests {

class FreshRuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::ResetProcessState();
        TestSupport::CaptureLog();
        host = std::make_unique<Engine::Host>();
    }
    void TearDown() override {
        host.reset();
        TestSupport::ResetProcessState();
    }

    void Steps(int count, float delta = 0.25f) {
        for (int i = 0; i < count; ++i) host->Step(delta);
    }

    std::unique_ptr<Engine::Host> host;
};

} // namespace RuntimeTests
