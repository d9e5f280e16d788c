#pragma once

#include "Engine/input/Input.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"

// A fresh host and framework; no key press left queued for the next test.
class AndroidFixture : public RuntimeTests::FreshRuntimeTest {
protected:
    void TearDown() override {
        Engine::Input::ResetForTests();
        FreshRuntimeTest::TearDown();
    }
};
