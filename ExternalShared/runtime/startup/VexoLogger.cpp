/*
 * The LogObject overloads unwrap their text, then take the same engine call as the plain ones,
 * with the context passed on unchanged. These bodies exist in every build: only the macros drop
 * call sites, so a direct call still reaches the engine's log.
 */
#include "ExternalShared/runtime/startup/VexoLogger.h"

#include "Engine/core/Log.h"

void VexoLogger::Log(std::string_view msg, const Engine::Object* context) { Engine::Log::Info(msg, context); }
void VexoLogger::Log(const LogObject& msg, const Engine::Object* context) { Engine::Log::Info(msg.Text(), context); }
void VexoLogger::LogWarning(std::string_view msg, const Engine::Object* context) {
    Engine::Log::Warning(msg, context);
}
void VexoLogger::LogWarning(const LogObject& msg, const Engine::Object* context) {
    Engine::Log::Warning(msg.Text(), context);
}
void VexoLogger::LogError(std::string_view msg, const Engine::Object* context) { Engine::Log::Error(msg, context); }
void VexoLogger::LogError(const LogObject& msg, const Engine::Object* context) {
    Engine::Log::Error(msg.Text(), context);
}
// Passes the exception object itself, not just its text.
void VexoLogger::LogException(const std::exception& error, const Engine::Object* context) {
    Engine::Log::Exception(error, context);
}
