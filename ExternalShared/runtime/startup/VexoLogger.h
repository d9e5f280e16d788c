#ifndef VEXO_LOGGER_DECLARATIONS
#define VEXO_LOGGER_DECLARATIONS

#include "Engine/core/CompositeFormat.h"
#include "Engine/objects/Object.h"

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

// A message that is not text: a number, a bool or an engine object (its name).
class LogObject {
public:
    template <class T>
        requires std::is_arithmetic_v<T>
    LogObject(T value) {
        const Engine::FormatArg arg(value);
        arg.AppendTo(text_, "");
    }
    LogObject(const Engine::Object& object) : text_(object.Name()) {}

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

class ICustomLogger {
public:
    virtual ~ICustomLogger() = default;
    virtual void Log(std::string_view msg) = 0;
    virtual void Log(const LogObject& msg) = 0;
    virtual void LogWarning(std::string_view msg) = 0;
    virtual void LogWarning(const LogObject& msg) = 0;
    virtual void LogError(std::string_view msg) = 0;
    virtual void LogError(const LogObject& msg) = 0;
};

// The framework's logging facade: each call forwards to the engine's log at the same level.
// Call it through the VEXO_LOG... macros below: they exist only in builds that define
// TARVO_EDITOR, LOG_ENABLED or DEVELOPMENT_BUILD, and in every other build a call site
// compiles to nothing, its arguments unevaluated.
class VexoLogger {
public:
    static constexpr const char* TARVO_CONDITION = "TARVO_EDITOR";
    static constexpr const char* VEXO_CONDITION = "LOG_ENABLED";
    static constexpr const char* DEVELOPMENT_BUILD_CONDITION = "DEVELOPMENT_BUILD";

    static void Log(std::string_view msg, const Engine::Object* context = nullptr);
    static void Log(const LogObject& msg, const Engine::Object* context = nullptr);
    template <class... Args>
    static void LogFormat(std::string_view format, const Args&... args) {
        Log(Engine::FormatText(format, args...));
    }
    template <class... Args>
    static void LogFormat(const Engine::Object* context, std::string_view format, const Args&... args) {
        Log(Engine::FormatText(format, args...), context);
    }
    static void LogWarning(std::string_view msg, const Engine::Object* context = nullptr);
    static void LogWarning(const LogObject& msg, const Engine::Object* context = nullptr);
    static void LogError(std::string_view msg, const Engine::Object* context = nullptr);
    static void LogError(const LogObject& msg, const Engine::Object* context = nullptr);
    static void LogException(const std::exception& error, const Engine::Object* context = nullptr);
    static void ActivateLogger(ICustomLogger* logger) { (void)logger; }
};

#endif // VEXO_LOGGER_DECLARATIONS

// The call-site macros are decided at every inclusion (they stand outside the include guard),
// so a source that undefines the conditions and includes this header again gets the empty forms.
#undef VEXO_LOGGER_ENABLED
#undef VEXO_LOG
#undef VEXO_LOG_FORMAT
#undef VEXO_LOG_WARNING
#undef VEXO_LOG_ERROR
#undef VEXO_LOG_EXCEPTION
#if defined(TARVO_EDITOR) || defined(LOG_ENABLED) || defined(DEVELOPMENT_BUILD)
#define VEXO_LOGGER_ENABLED 1
#define VEXO_LOG(...) ::VexoLogger::Log(__VA_ARGS__)
#define VEXO_LOG_FORMAT(...) ::VexoLogger::LogFormat(__VA_ARGS__)
#define VEXO_LOG_WARNING(...) ::VexoLogger::LogWarning(__VA_ARGS__)
#define VEXO_LOG_ERROR(...) ::VexoLogger::LogError(__VA_ARGS__)
#define VEXO_LOG_EXCEPTION(...) ::VexoLogger::LogException(__VA_ARGS__)
#else
#define VEXO_LOGGER_ENABLED 0
// sizeof keeps the arguments compiled (no unused-variable warnings) but never evaluated.
#define VEXO_LOG(...) ((void)sizeof((::VexoLogger::Log(__VA_ARGS__), 0)))
#define VEXO_LOG_FORMAT(...) ((void)sizeof((::VexoLogger::LogFormat(__VA_ARGS__), 0)))
#define VEXO_LOG_WARNING(...) ((void)sizeof((::VexoLogger::LogWarning(__VA_ARGS__), 0)))
#define VEXO_LOG_ERROR(...) ((void)sizeof((::VexoLogger::LogError(__VA_ARGS__), 0)))
#define VEXO_LOG_EXCEPTION(...) ((void)sizeof((::VexoLogger::LogException(__VA_ARGS__), 0)))
#endif
