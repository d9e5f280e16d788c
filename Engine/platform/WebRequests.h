#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

enum class WebMethod { Get, Post, Head };

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

struct WebRequest {
    WebMethod method = WebMethod::Get;
    std::string url;
    WebHeaders headers;
    std::string body; // sent with POST
    // The transfer is stopped after this many seconds of real time; 0 lets it run until it
    // ends or is aborted.
    double timeoutSeconds = 0.0;
    // Asks for a gzip-compressed answer and hands back its unpacked bytes. The size cap counts
    // the unpacked bytes, so a small packed answer cannot unpack past it.
    bool decompress = false;
};

struct WebResponse {
    // The exchange completed: a status line came back (whatever its code).
    bool completed = false;
    long status = 0;
    std::string body;
    WebHeaders headers; // names in lower case
    // The length the server announced, or -1 when it gave none.
    std::int64_t contentLength = -1;
    // Empty when the exchange completed; otherwise why it did not.
    std::string error;
    bool aborted = false;
    bool timedOut = false;

    bool Succeeded() const { return completed && error.empty() && status >= 200 && status < 300; }
    const std::string* Header(std::string_view lowerCaseName) const;
};

using WebCallback = std::function<void(const WebResponse&)>;
// A download's progress: the bytes that came in since the last report (as they travel, so
// packed bytes for a compressed answer) and the length the server announced (0 or less when
// it gave none). Reports come on the main thread, each before the answer, at the end of a frame.
using WebProgressCallback = std::function<void(std::int64_t receivedBytes, std::int64_t totalBytes)>;

// Web requests over libcurl on one worker thread. `Send` returns at once; the answer reaches
// the callback exactly once, on the main thread, in the end-of-frame step that hands back the
// worker's results (see Host). Only http and https are allowed, certificates are always
// checked, and an answer is refused beyond 64 MiB. While the network is not reachable every
// request fails with "network not reachable" at the next hand-back. The requests belong to the
// running host; calls need one.
class WebRequests {
public:
    static constexpr std::size_t kMaxResponseBytes = 64u << 20;

    // An id for `Abort`; never 0.
    static std::uint64_t Send(WebRequest request, WebCallback callback);
    // The same, with reports of the download's progress.
    static std::uint64_t Send(WebRequest request, WebCallback callback, WebProgressCallback onProgress);
    // Stops the transfer; the callback still comes once, with `aborted` set. Unknown or
    // finished ids are ignored.
    static void Abort(std::uint64_t id);
    static bool InFlight(std::uint64_t id);
    static std::size_t InFlightCount();

    // Main thread: reports progress, then calls back every request that has finished. The host
    // runs it once per frame.
    static void DeliverFinished();
    // Stops the worker and drops every request without calling back (the host does it as it ends).
    static void Shutdown();
};

} // namespace Engine
