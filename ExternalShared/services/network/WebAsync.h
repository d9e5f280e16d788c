#pragma once

#include "Engine/platform/WebRequests.h"
#include "Engine/routines/Routine.h"

#include <memory>
#include <optional>
#include <string>

// The state of one asynchronous request: the request, the response once it came, and the
// error text (empty: none).
class RequestState {
public:
    std::optional<Engine::WebRequest> webRequest;
    std::shared_ptr<Engine::WebResponse> webResponse;
    std::string errorMessage;
};

// Asks a server about a resource with a HEAD request. The answer is handed back on the main
// thread (the engine's web requests do that), so the state is complete whenever
// `isResponseCompleted` is read. The object must outlive the routines it runs.
class WebAsync {
public:
    static constexpr int TIMEOUT = 10; // seconds

    WebAsync() = default;
    WebAsync(const WebAsync&) = delete;
    WebAsync& operator=(const WebAsync&) = delete;

    bool isResponseCompleted = false;
    RequestState requestState;
    bool isURLcheckingCompleted = false;
    bool isURLmissing = false;

    // Sends the request (with a time limit of TIMEOUT seconds) and ends in the frame its answer
    // is handed back.
    Engine::Routine GetResponse(Engine::WebRequest webRequest);
    // HEAD for the URL; `isURLmissing` when the answer says 404 or the host name is unknown.
    Engine::Routine CheckForMissingURL(std::string url);

    // Stores the answer, or "From callback, " and the reason it failed.
    void RespCallback(const Engine::WebResponse& response);
    // The time limit ran out: the request was stopped.
    void ScanTimeoutCallback(bool timedOut);

private:
    // An answer that arrives after this object is gone is dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
