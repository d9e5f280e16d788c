#pragma once

#include "Engine/platform/WebRequests.h"
#include "Engine/platform/WebTransfer.h"
#include "Engine/routines/Routine.h"

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One request in flight: the engine's web-request object and whether it was cancelled.
class DisposableWWW {
public:
    std::shared_ptr<Engine::WebTransfer> www;
    bool disposed = false;
};

// Declared for callers; nothing fills it.
struct NetworkResponse {
    bool Success = false;
    std::string Data;
    std::vector<std::uint8_t> RawData;
};

// Plain HTTP GET and POST requests, each run as a routine on the framework's routine host and
// finished with one callback. A request with a callback is keyed by its URL: a second one for
// a URL still in flight is answered at once with failure and not sent. A request without a
// callback gets a key of its own. A request still running after `WaitThreshold` seconds of
// real (unscaled) time is stopped and reported as failed, so a paused game cannot leave it
// hanging.
class NetworkController {
public:
    using Callback = std::function<void(bool success, std::shared_ptr<Engine::WebTransfer> www)>;
    using Holder = std::vector<std::any>;
    using HolderCallback =
        std::function<void(bool success, std::shared_ptr<Engine::WebTransfer> www, const Holder& holder)>;

    static constexpr float WaitThreshold = 10.0f;
    static constexpr double CompressThreshold = 1500000000.0;
    static constexpr bool LogEnabled = false;
    static constexpr bool Notification = false;
    static constexpr std::string_view ClassName = "NetworkController";

    static const Engine::WebHeaders& baseHeader();
    static const Engine::WebHeaders& jsonHeader();

    static bool IsInternetAvailable();

    static void GET(const std::string& url, Callback callback);
    static void GET(const std::string& url, const Engine::WebHeaders& headers, Callback callback);
    static void GET(const std::string& url, HolderCallback callback, Holder holder);
    static void POST(const std::string& url, const std::vector<std::uint8_t>& content, Callback callback);
    static void POST(const std::string& url, const std::vector<std::uint8_t>& content,
                     const Engine::WebHeaders& headers, Callback callback);
    static void POST(const std::string& url, const std::vector<std::uint8_t>& content,
                     HolderCallback callback, Holder holder);
    static void CANCEL(const std::string& url);

    // A routine for the caller to run: `onFinish` gets the size the server announces for the
    // resource, or -1 when the request fails or the server announces none.
    static Engine::Routine GetURLFileSize(std::string url, std::function<void(std::int64_t)> onFinish);

    static std::string PackPostData(std::string_view text, bool encrypt);
    static std::string UnPackPostData(std::string_view text);
    static std::string UnPackPostData(const std::vector<std::uint8_t>& bytes);

    // The requests in flight by key.
    static const std::map<std::string, std::shared_ptr<DisposableWWW>>& Requests();
    static int requestCounter();

private:
    struct Job;
    static void Start(std::shared_ptr<Job> job);
    static Engine::Routine Run(std::shared_ptr<Job> job);
    // Waits a frame at a time until the request is done or cancelled; one still running after
    // WaitThreshold seconds of real time is stopped.
    static Engine::Routine WaitTillFinish(std::shared_ptr<DisposableWWW> entry);
};
