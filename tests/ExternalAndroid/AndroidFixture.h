#pragma once

#include "Engine/core/Log.h"
#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh host and a quiet captured log; the framework's statics put back afterwards.
class AndroidFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::ResetForTests();
        Engine::Log::SetStandardOutput(false);
        Engine::Log::SetCapture(true);
        Engine::Input::ResetForTests();
        host_ = std::make_unique<Engine::Host>();
    }
    void TearDown() override {
        FrameworkStatics::ResetForTests();
        host_.reset();
        Engine::Input::ResetForTests();
        Engine::Log::ResetForTests();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            host_->Step(0.25f);
    }
    std::unique_ptr<Engine::Host> host_;
};
