/*
 * Turns an operation and its arguments into one JSON POST and the web response back into a
 * `TransportReply`. `Send` has three ways out: arguments that cannot be written as JSON are
 * answered at once, a request that did not complete leaves `reached` false, and a completed one
 * carries its status. Each of them calls `done` once.
 */
#include "Engine/services/backend/HttpTransport.h"

#include "Engine/platform/WebRequests.h"

namespace Engine::Backend {

HttpTransport::HttpTransport(std::string address, std::string apiKey, std::string apiSecret)
    : address_(std::move(address)), apiKey_(std::move(apiKey)), apiSecret_(std::move(apiSecret)) {
    // `Url` adds its own "/v1/", so an address ending in "/" would otherwise give a double slash.
    while (!address_.empty() && address_.back() == '/')
        address_.pop_back();
}

std::string HttpTransport::Url(std::string_view operation) const {
    return address_ + "/v1/" + std::string(operation);
}

void HttpTransport::Send(std::string_view operation, JsonValue args,
                         std::function<void(TransportReply)> done) {
    WebRequest request;
    request.method = WebMethod::Post;
    request.url = Url(operation);
    request.headers = {{"Content-Type", "application/json; charset=UTF-8"},
                       {"X-Api-Key", apiKey_},
                       {"X-Api-Secret", apiSecret_}};
    // Only the dump is guarded; `done` is still whole in the handler because it is moved away
    // further down.
    try {
        request.body = args.Dump();
    } catch (const std::exception&) {
        // The client refuses such arguments before they reach a transport; this one never throws.
        TransportReply reply;
        reply.reached = true;
        reply.status = 400;
        reply.body = JsonValue::MakeObject();
        reply.body.Set("name", "BadArgument");
        reply.body.Set("message", "a text is not valid UTF-8");
        done(std::move(reply));
        return;
    }
    request.timeoutSeconds = kTimeoutSeconds;
    WebRequests::Send(std::move(request), [done = std::move(done)](const WebResponse& response) {
        TransportReply reply;
        if (!response.completed) {
            reply.error = response.error;
            done(std::move(reply));
            return;
        }
        reply.reached = true;
        reply.status = static_cast<int>(response.status);
        std::string error;
        if (std::optional<JsonValue> body = JsonValue::Parse(response.body, &error)) {
            reply.body = std::move(*body);
        } else {
            // `reached` and the status stay as received and the body stays default, so an
            // unreadable answer still differs from no answer.
            reply.error = "the answer is not JSON (" + error + ")";
        }
        done(std::move(reply));
    });
}

} // namespace Engine::Backend
