/*
 * Turns the callback of WebRequests::Send into state that callers poll: the callback holds a
 * shared pointer to the transfer and fills in its response, error and done flag.
 */
#include "Engine/platform/WebTransfer.h"

namespace Engine {

std::shared_ptr<WebTransfer> WebTransfer::Send(WebRequest request) {
    std::shared_ptr<WebTransfer> transfer(new WebTransfer());
    transfer->url_ = request.url;
    transfer->id_ = WebRequests::Send(std::move(request), [transfer](const WebResponse& response) {
        transfer->response_ = response;
        // An aborted answer returns before done_ is set, so IsDone stays false and only the error
        // tells.
        if (response.aborted) {
            transfer->error_ = "aborted";
            return;
        }
        transfer->done_ = true;
        if (!response.completed) {
            transfer->error_ = response.error;
        } else if (response.status < 200 || response.status >= 300) {
            transfer->error_ = "HTTP " + std::to_string(response.status);
        }
    });
    return transfer;
}

WebTransfer::~WebTransfer() = default;

void WebTransfer::Stop() {
    if (stopped_ || done_) return;
    stopped_ = true;
    error_ = "aborted";
    WebRequests::Abort(id_);
}

} // namespace Engine
