#pragma once

#include "Engine/core/Log.h"

namespace TestSupport {

// A quiet log whose lines a test can read, for as long as this object lives.
class CapturedLog {
public:
    CapturedLog() {
        Engine::Log::ResetForTests();
        Engine::Log::SetStandardOutput(false);
        Engine::Log::SetCapture(true);
    }
    ~CapturedLog() { Engine::Log::ResetForTests(); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
};

} // namespace TestSupport
