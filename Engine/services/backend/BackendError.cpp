/*
 * Turns a failed call into text for logs and people: ErrorCodeName spells out the code, and
 * ToString joins status, name and info, then appends the service's own error object as JSON if
 * there is one.
 */
#include "Engine/services/backend/BackendError.h"

namespace Engine::Backend {

std::string_view ErrorCodeName(ErrorCode code) {
    switch (code) {
    case ErrorCode::NetworkError:
        return "NetworkError";
    case ErrorCode::ServerError:
        return "ServerError";
    case ErrorCode::BadResponse:
        return "BadResponse";
    case ErrorCode::NotSetUp:
        return "NotSetUp";
    case ErrorCode::BadArgument:
        return "BadArgument";
    }
    // Reached when the value is none of the enumerators, for example after a cast from an integer.
    return "Unknown";
}

std::string BackendError::ToString() const {
    std::string text = "(" + std::to_string(httpStatus) + ") " + std::string(CodeName()) + ": " + info;
    if (serverData) text += " " + serverData->Dump();
    return text;
}

} // namespace Engine::Backend
