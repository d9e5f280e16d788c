#pragma once

#include "Engine/services/backend/BackendError.h"

#include <exception>
#include <string>
#include <string_view>

namespace Quabb {

// The one error record that the back-end layer hands to its failure callbacks.
struct ExceptionError {
    std::string type;
    std::string message;

    ExceptionError() = default;
    ExceptionError(std::string type, std::string message) : type(std::move(type)), message(std::move(message)) {}
    // "[type: <type>, message: <message>]"
    std::string ToString() const;
};

class ExceptionTools {
public:
    static constexpr std::string_view keyNotFoundErrorType = "KeyNotFound";
    static constexpr std::string_view missingScoreErrorType = "MissingScore";
    static constexpr std::string_view notInitializedCloudErrorType = "NotInitializedCloud";
    static constexpr std::string_view notLoggedInErrorType = "NotLoggedIn";
    static constexpr std::string_view unknownExceptionType = "UnknownException";

    // The service's own error name and message when it sent them; otherwise `exceptionType`
    // (or "UnknownException") with the error's text.
    static ExceptionError GetExceptionError(const Engine::Backend::BackendError& exception,
                                            std::string_view exceptionType = {});
    static ExceptionError GetExceptionError(const std::exception& exception, std::string_view exceptionType = {});
    // The client's "not set up" error (code 2100) as the "NotInitializedCloud" record.
    static ExceptionError NotInitializedCloud();

    static void LogCotcException(std::string_view className, std::string_view methodName,
                                 const Engine::Backend::BackendError& exception);
    static void LogCotcException(std::string_view className, std::string_view methodName,
                                 const std::exception& exception);
};

} // namespace Quabb
