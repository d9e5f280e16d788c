#pragma once

#include <string>
#include <string_view>

namespace Engine {
class Object;
}

namespace Quabb {

enum class LogLevel { None = 0, Error = 1, Warning = 2, Verbose = 3 };

// The back-end layer's level-gated log. Development builds start verbose; a shipped build
// starts at warnings, so the verbose lines (player ids, whole game values) stay out of it.
class DebugLogs {
public:
#ifdef DEVELOPMENT_BUILD
    static constexpr LogLevel DefaultLevel = LogLevel::Verbose;
#else
    static constexpr LogLevel DefaultLevel = LogLevel::Warning;
#endif
    static inline LogLevel logLevel = DefaultLevel;

    static void LogError(std::string_view message, const Engine::Object* context = nullptr);
    static void LogWarning(std::string_view message, const Engine::Object* context = nullptr);
    static void LogVerbose(std::string_view message, const Engine::Object* context = nullptr);

    // "[Backend:<className>] "
    static std::string Tag(std::string_view className);

private:
    // Back to the start values as each game ends, so the next one starts clean.
    static void RestoreStartValues();
    static const bool restoresWithEachHost;
};

} // namespace Quabb
