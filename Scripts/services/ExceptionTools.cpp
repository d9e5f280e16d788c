/*
 * Turns back-end errors and standard exceptions into a plain type and message pair, and writes
 * them as single tagged log lines.
 */
#include "Scripts/services/ExceptionTools.h"

#include "Scripts/services/DebugLogs.h"

namespace Quabb {

std::string ExceptionError::ToString() const { return "[type: " + type + ", message: " + message + "]"; }

ExceptionError ExceptionTools::GetExceptionError(const Engine::Backend::BackendError& exception,
                                                 std::string_view exceptionType) {
    // The server's own name and message win, and exceptionType is then ignored; it is used only
    // for errors without server data.
    if (exception.serverData)
        return {exception.serverData->Text("name"), exception.serverData->Text("message")};
    // An empty exceptionType falls back to unknownExceptionType, so the caller need not supply
    // one.
    return {std::string(exceptionType.empty() ? unknownExceptionType : exceptionType), exception.ToString()};
}

ExceptionError ExceptionTools::GetExceptionError(const std::exception& exception, std::string_view exceptionType) {
    return {std::string(exceptionType.empty() ? unknownExceptionType : exceptionType), exception.what()};
}

// Builds an error by hand and sends it through the usual conversion, so callers get the same shape
// as for a real failure.
ExceptionError ExceptionTools::NotInitializedCloud() {
    Engine::Backend::BackendError error;
    error.code = Engine::Backend::ErrorCode::NotSetUp;
    error.info = "the cloud is not set up";
    return GetExceptionError(error, notInitializedCloudErrorType);
}

// With status 404 the line reads: tag, method name, "exception ›› (404)", the code name, a colon
// and the info text.
void ExceptionTools::LogCotcException(std::string_view className, std::string_view methodName,
                                      const Engine::Backend::BackendError& exception) {
    std::string line = DebugLogs::Tag(className);
    line += methodName;
    line += " exception ›› (" + std::to_string(exception.httpStatus) + ") ";
    line += exception.CodeName();
    line += ": " + exception.info;
    const std::string data = exception.serverData ? exception.serverData->Dump() : std::string();
    // An empty object or a null body adds nothing useful, so the server data is appended only when
    // it has content.
    if (!data.empty() && data != "{}" && data != "null") line += " ›› " + data;
    DebugLogs::LogError(line);
}

// A standard exception has no status, code or server data, so only its what() text follows the
// method name.
void ExceptionTools::LogCotcException(std::string_view className, std::string_view methodName,
                                      const std::exception& exception) {
    std::string line = DebugLogs::Tag(className);
    line += methodName;
    line += " exception ›› ";
    line += exception.what();
    DebugLogs::LogError(line);
}

} // namespace Quabb
