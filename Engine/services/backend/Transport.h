#pragma once

#include "Engine/json/JsonValue.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine::Backend {

// What came back for one request: `reached` is false when the service could not be reached
// at all (no connection, time-out, offline, aborted); otherwise the HTTP status and the body.
struct TransportReply {
    bool reached = false;
    int status = 0;
    JsonValue body;
    std::string error;
};

// Carries one operation to the service and its reply back on the main thread. The embedded
// transport calls the service in-process and answers inside `Send`; the HTTP one posts to the
// service and answers when the web request is handed back. The client defers every answer to
// a later frame whichever way it came.
class ITransport {
public:
    virtual ~ITransport() = default;
    virtual void Send(std::string_view operation, JsonValue args,
                      std::function<void(TransportReply)> done) = 0;
    // Where the operation goes, for log lines (never carries arguments).
    virtual std::string Url(std::string_view operation) const = 0;
};

} // namespace Engine::Backend
