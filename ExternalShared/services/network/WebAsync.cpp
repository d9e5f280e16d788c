/*
 * Runs one request as a routine and records its outcome as a response, an error text or both.
 * GetResponse sends the request and waits until the engine's callback has filled requestState;
 * CheckForMissingURL builds on it and searches the error text for signs of a missing resource.
 * Both use the same fields, so one object serves one request at a time.
 */
#include "ExternalShared/services/network/WebAsync.h"

Engine::Routine WebAsync::GetResponse(Engine::WebRequest webRequest) {
    isResponseCompleted = false;
    requestState = RequestState{};
    // Set before the copy below, so the stored request carries the limit too.
    webRequest.timeoutSeconds = TIMEOUT;
    requestState.webRequest = webRequest;
    Engine::WebRequests::Send(std::move(webRequest), [this, alive = std::weak_ptr<int>(alive_)](
                                                         const Engine::WebResponse& response) {
        if (alive.expired()) return;
        // The time-out text goes in first, and RespCallback then keeps it, since it writes a
        // transport error only into an empty message.
        if (response.timedOut) ScanTimeoutCallback(true);
        RespCallback(response);
        isResponseCompleted = true;
    });
    co_await Engine::UntilTrue{[this] { return isResponseCompleted; }};
}

void WebAsync::RespCallback(const Engine::WebResponse& response) {
    if (!response.completed) {
        // The wording the missing-URL check looks for when the host name is unknown.
        const bool unknownHost = response.error.find("resolve") != std::string::npos;
        if (requestState.errorMessage.empty())
            requestState.errorMessage = "From callback, " +
                                        std::string(unknownHost ? "NameResolutionFailure: " : "") +
                                        response.error;
        return;
    }
    // Stored for an error status too, so a non-null webResponse alone does not mean success.
    requestState.webResponse = std::make_shared<Engine::WebResponse>(response);
    if (response.status < 200 || response.status >= 300)
        requestState.errorMessage =
            "From callback, The remote server returned an error: (" + std::to_string(response.status) + ")";
}

void WebAsync::ScanTimeoutCallback(bool timedOut) {
    if (timedOut) requestState.errorMessage = "From callback, The request timed out";
}

Engine::Routine WebAsync::CheckForMissingURL(std::string url) {
    isURLcheckingCompleted = false;
    isURLmissing = false;
    // A named request: a temporary inside the awaited call's arguments is not kept alive
    // reliably by the compiler's coroutine frame.
    Engine::WebRequest request{Engine::WebMethod::Head, std::move(url), {}, {}, 0.0};
    co_await GetResponse(std::move(request));
    const std::string& error = requestState.errorMessage;
    // Relies on the wording RespCallback writes: status 404 ends in "(404)" and sets the flag,
    // while status 500 or a time-out leaves it false.
    isURLmissing =
        error.find("404") != std::string::npos || error.find("NameResolutionFailure") != std::string::npos;
    isURLcheckingCompleted = true;
}
