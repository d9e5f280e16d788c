/*
 * Filters back-end messages by level before they reach the engine log, and builds the tag that
 * callers put in front.
 */
#include "Scripts/services/DebugLogs.h"

#include "Engine/core/Log.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

namespace Quabb {

// The comma expression registers the reset during static initialisation and then yields true; the
// variable exists only for that side effect.
const bool DebugLogs::restoresWithEachHost =
    (FrameworkStatics::AddReset(&DebugLogs::RestoreStartValues), true);

void DebugLogs::RestoreStartValues() { logLevel = DefaultLevel; }

void DebugLogs::LogError(std::string_view message, const Engine::Object* context) {
    if (static_cast<int>(logLevel) > 0) Engine::Log::Error(message, context);
}

void DebugLogs::LogWarning(std::string_view message, const Engine::Object* context) {
    if (static_cast<int>(logLevel) > 1) Engine::Log::Warning(message, context);
}

void DebugLogs::LogVerbose(std::string_view message, const Engine::Object* context) {
    // Each gate needs a level above its number: at Warning, which is 2, errors (2 > 0) and
    // warnings (2 > 1) pass and verbose lines (2 > 2) do not.
    if (static_cast<int>(logLevel) > 2) Engine::Log::Info(message, context);
}

std::string DebugLogs::Tag(std::string_view className) {
    std::string tag = "[Backend:";
    tag += className;
    tag += "] ";
    return tag;
}

} // namespace Quabb
