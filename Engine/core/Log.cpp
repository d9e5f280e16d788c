/*
 * Writes log lines to the console streams and, while capture is on, to a list in memory. The Info,
 * Warning, Error and Exception calls all end in Write, which reads the switches and emits the line
 * under one lock, so lines from several threads do not mix. Console output and capture are
 * independent of each other, but both need the log to be enabled. Switching capture off keeps the
 * lines already held until they are cleared.
 */
#include "Engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace Engine {

namespace {
// The back-end service logs from its server's worker threads, so every access takes the lock.
struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool standardOutput = true;
    bool capture = false;
    std::vector<LogEntry> captured;
};

LogState& State() {
    // Built on the first call, which C++ makes thread-safe, so code that logs during static
    // initialisation finds it ready.
    static LogState state;
    return state;
}
} // namespace

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Information: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Info";
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogState& s = State();
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.enabled) return;
    if (s.standardOutput) {
        std::FILE* out = level == LogLevel::Information ? stdout : stderr;
        std::string_view name = LevelName(level);
        // A string_view need not end in a null character, so the length is passed as the
        // precision.
        std::fprintf(out, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                     static_cast<int>(message.size()), message.data());
    }
    // The text is copied, but context is kept as a bare pointer that the log does not own.
    if (s.capture) s.captured.push_back(LogEntry{level, std::string(message), context});
}

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Information, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }
void Log::Exception(const std::exception& error, const Object* context) { Write(LogLevel::Exception, error.what(), context); }
void Log::Exception(std::string_view message, const Object* context) { Write(LogLevel::Exception, message, context); }

namespace {
// Runs fn while holding the lock and returns its result by value, made before the lock is
// released. The mutex is not recursive, so fn must not call back into a Log method that locks.
template <class Fn> auto Locked(Fn&& fn) {
    LogState& s = State();
    const std::lock_guard<std::mutex> lock(s.mutex);
    return fn(s);
}
} // namespace

void Log::SetEnabled(bool enabled) {
    Locked([enabled](LogState& s) { s.enabled = enabled; });
}
bool Log::Enabled() {
    return Locked([](LogState& s) { return s.enabled; });
}
void Log::SetStandardOutput(bool enabled) {
    Locked([enabled](LogState& s) { s.standardOutput = enabled; });
}

void Log::SetCapture(bool enabled) {
    Locked([enabled](LogState& s) { s.capture = enabled; });
}
// Read by tests on the main thread once the writers are done.
const std::vector<LogEntry>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() {
    Locked([](LogState& s) { s.captured.clear(); });
}

bool Log::Contains(std::string_view fragment, LogLevel level) {
    const std::lock_guard<std::mutex> lock(State().mutex);
    for (const LogEntry& e : State().captured)
        if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
    return false;
}

bool Log::Contains(std::string_view fragment) {
    const std::lock_guard<std::mutex> lock(State().mutex);
    for (const LogEntry& e : State().captured)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::ResetForTests() {
    // All four fields change under one lock, so no writer can see a half-reset state.
    Locked([](LogState& s) {
        s.enabled = true;
        s.standardOutput = true;
        s.capture = false;
        s.captured.clear();
    });
}

} // namespace Engine
