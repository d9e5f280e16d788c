#pragma once

// A fresh engine and fresh framework statics for every test.

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/resources/Resources.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <gtest/gtest.h>

#include <memory>

namespace RuntimeTests {

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::ResetForTests();
        Engine::Log::SetStandardOutput(false);
        Engine::Log::SetCapture(true);
        Engine::Resources::ResetForTests();
        FrameworkStatics::ResetForTests();
        host = std::make_unique<Engine::Host>();
    }
    void TearDown() override {
        FrameworkStatics::ResetForTests();
        host.reset();
        Engine::Resources::ResetForTests();
        Engine::Log::ResetForTests();
    }

    std::unique_ptr<Engine::Host> host;
};

} // namespace RuntimeTests
