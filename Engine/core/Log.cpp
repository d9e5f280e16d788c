#include "Engine/core/Log.h"

#include <cstdio>

namespace Engine {

namespace {
struct LogState {
    bool enabled = true;
    bool standardOutput = true;
    bool capture = false;
    std::vector<LogEntry> captured;
};

LogState& State() {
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
    return "Info";
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogState& s = State();
    if (!s.enabled) return;
    if (s.standardOutput) {
        std::FILE* out = level == LogLevel::Information ? stdout : stderr;
        std::string_view name = LevelName(level);
        std::fprintf(out, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                     static_cast<int>(message.size()), message.data());
    }
    if (s.capture) s.captured.push_back(LogEntry{level, std::string(message), context});
}

void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Information, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }
void Log::Exception(const std::exception& error, const Object* context) { Write(LogLevel::Exception, error.what(), context); }
void Log::Exception(std::string_view message, const Object* context) { Write(LogLevel::Exception, message, context); }

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled; }
void Log::SetStandardOutput(bool enabled) { State().standardOutput = enabled; }

void Log::SetCapture(bool enabled) { State().capture = enabled; }
const std::vector<LogEntry>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }

bool Log::Contains(std::string_view fragment, LogLevel level) {
    for (const LogEntry& e : State().captured)
        if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
    return false;
}

bool Log::Contains(std::string_view fragment) {
    for (const LogEntry& e : State().captured)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::ResetForTests() {
    LogState& s = State();
    s = LogState{};
}

} // namespace Engine
