#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object; // common base of scene objects and components

enum class LogLevel { Information, Warning, Error, Exception };

struct LogEntry {
    LogLevel level = LogLevel::Information;
    std::string message;
    const Object* context = nullptr;
};

// The engine's log: lines go to standard output when enabled, and to an in-memory
// capture that tests read. One shared state per process (the log is process-wide: every host and
// thread writes to it), reset between tests.
class Log {
public:
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Exception(const std::exception& error, const Object* context = nullptr);
    static void Exception(std::string_view message, const Object* context = nullptr);

    // Global switch for log output; when off, nothing is printed or captured.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    static void SetStandardOutput(bool enabled);

    // The capture keeps every line written while it is on.
    static void SetCapture(bool enabled);
    static const std::vector<LogEntry>& Captured();
    static void ClearCaptured();
    // True when a captured line at `level` contains `fragment`.
    static bool Contains(std::string_view fragment, LogLevel level);
    static bool Contains(std::string_view fragment);
    // Process-wide, as every thread and host writes to it.
    static void ResetForTests();

    static std::string_view LevelName(LogLevel level);
};

} // namespace Engine
