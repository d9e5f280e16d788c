#pragma once

#include "Engine/platform/WebRequests.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// The engine's web-request object: one request whose state code polls frame by frame. It is
// sent when created; `IsDone` turns true at the end-of-frame hand-back that brings its answer.
// Shared, so a request still running keeps its object alive.
class WebTransfer : public std::enable_shared_from_this<WebTransfer> {
public:
    static std::shared_ptr<WebTransfer> Send(WebRequest request);
    ~WebTransfer();

    const std::string& Url() const { return url_; }
    bool IsDone() const { return done_; }
    // Empty after an exchange that completed with a 2xx status; else what went wrong.
    const std::string& Error() const { return error_; }
    const WebResponse& Response() const { return response_; }
    const std::string& Text() const { return response_.body; }
    // Stops the transfer; it ends not done, with the error "aborted".
    void Stop();
    bool Stopped() const { return stopped_; }

private:
    WebTransfer() = default;
    std::string url_;
    std::uint64_t id_ = 0;
    bool done_ = false;
    bool stopped_ = false;
    std::string error_;
    WebResponse response_;
};

} // namespace Engine
