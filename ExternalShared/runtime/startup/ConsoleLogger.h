#pragma once

#include "ExternalShared/runtime/behaviours/BasicSingleton.h"
#include "ExternalShared/runtime/startup/VexoLogger.h"

// Writes one line per call to standard output: the message, "WARNING: " + message or
// "ERROR: " + message.
class ConsoleLogger : public BasicSingleton<ConsoleLogger>, public ICustomLogger {
public:
    void Log(std::string_view msg) override;
    void Log(const LogObject& msg) override;
    void LogWarning(std::string_view msg) override;
    void LogWarning(const LogObject& msg) override;
    void LogError(std::string_view msg) override;
    void LogError(const LogObject& msg) override;
};

// A logger whose calls do nothing.
class TarvoLogger : public BasicSingleton<TarvoLogger>, public ICustomLogger {
public:
    void Log(std::string_view) override {}
    void Log(const LogObject&) override {}
    void LogWarning(std::string_view) override {}
    void LogWarning(const LogObject&) override {}
    void LogError(std::string_view) override {}
    void LogError(const LogObject&) override {}
};
