#pragma once

#include "Engine/json/JsonValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace Engine::Backend {

// Error codes of the back-end client.
enum class ErrorCode {
    NetworkError = 2000, // the service could not be reached, or the request was aborted
    ServerError = 2001,  // the service answered with an error (see the server data)
    BadResponse = 2002,  // the answer could not be read
    NotSetUp = 2100,     // the client was used before its set-up succeeded
    BadArgument = 2101,  // the call was refused before it was sent
};

std::string_view ErrorCodeName(ErrorCode code);

// A failed back-end call: the client's code, the HTTP status (0 when there was none), a text
// for people, and the service's own error object ({"name", "message"}) when it sent one.
struct BackendError {
    ErrorCode code = ErrorCode::NetworkError;
    int httpStatus = 0;
    std::string info;
    std::optional<JsonValue> serverData;

    std::string_view CodeName() const { return ErrorCodeName(code); }
    // The service's error name, or the empty text.
    std::string ServerName() const { return serverData ? serverData->Text("name") : std::string(); }
    // "(status) CodeName: info", never a secret.
    std::string ToString() const;
};

} // namespace Engine::Backend
