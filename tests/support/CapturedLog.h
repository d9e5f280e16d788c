#pragma once

#include "Engine/core/Log.h"

namespace TestSupport {

// A quiet log whose lines a test can read: nothing on standard output, every line captured.
inline void CaptureLog() {
    Engine::Log::ResetForTests();
    Engine::Log::SetStandardOutput(false);
    Engine::Log::SetCapture(true);
}

// The same for as long as this object lives.
class CapturedLog {
public:
    CapturedLog() { CaptureLog(); }
    ~CapturedLog() { Engine::Log::ResetForTests(); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
};

} // namespace TestSupport
