/*
 * Sends GET and POST requests and reports the outcome through the caller's callback, if there is
 * one. The overloads pack their arguments into a Job and pass it to Start, which checks the
 * connection and launches Run as a routine. Run registers the transfer in a shared map, waits in
 * WaitTillFinish, removes its entry and answers. CANCEL reaches a request through that same map,
 * and the waiting routine notices the mark it leaves. The remaining helpers ask for a file's size
 * and add or strip a one-character marker on post data.
 */
#include "ExternalShared/services/network/NetworkController.h"

#include "Engine/loop/Host.h"
#include "Engine/platform/NetworkReachability.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/services/network/WebAsync.h"

namespace {

struct ControllerState {
    std::map<std::string, std::shared_ptr<DisposableWWW>> requests;
    int counter = 0;
};

ControllerState& State() { return FrameworkStatics::StateOf<NetworkController, ControllerState>(); }

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

} // namespace

// Everything one request carries through Start and Run. The routine shares ownership, so the
// callback and holder stay alive after GET or POST has returned.
struct NetworkController::Job {
    Engine::WebRequest request;
    Callback callback;
    HolderCallback holderCallback;
    Holder holder;
    bool keyedByUrl = true;

    bool HasCallback() const { return callback || holderCallback; }
    // The overloads fill at most one of the two callbacks, so the transfer is moved into the one
    // that is set. A null `www` means the request was not sent.
    void Answer(bool success, std::shared_ptr<Engine::WebTransfer> www) const {
        if (callback) callback(success, std::move(www));
        if (holderCallback) holderCallback(success, std::move(www), holder);
    }
};

const Engine::WebHeaders& NetworkController::baseHeader() {
    static const Engine::WebHeaders headers{{"Content-Type", "text/plain; charset=UTF-8"}};
    return headers;
}

const Engine::WebHeaders& NetworkController::jsonHeader() {
    static const Engine::WebHeaders headers{{"Content-Type", "application/json; charset=UTF-8"}};
    return headers;
}

bool NetworkController::IsInternetAvailable() { return Engine::NetworkReachability::IsReachable(); }

void NetworkController::Start(std::shared_ptr<Job> job) {
    // Without a connection the callback runs before GET or POST returns, so callers must be ready
    // for an immediate answer.
    if (!IsInternetAvailable()) {
        job->Answer(false, nullptr);
        return;
    }
    CoroutineHandler::Instance()->StartRoutine(Run(std::move(job)));
}

Engine::Routine NetworkController::Run(std::shared_ptr<Job> job) {
    ControllerState& state = State();
    std::string key = job->request.url;
    if (!job->HasCallback()) {
        // With the counter at 0, two requests for "u" without callbacks get the keys "u0" and
        // "u1", so neither replaces the other in the map. CANCEL finds them by that full key.
        key += std::to_string(state.counter++);
    } else if (state.requests.contains(key)) {
        // The first request for this URL is still running: this caller is told it failed
        // instead of never hearing back.
        job->Answer(false, nullptr);
        co_return;
    }
    auto entry = std::make_shared<DisposableWWW>();
    entry->www = Engine::WebTransfer::Send(job->request);
    // Registered before the first wait, so CANCEL and a second request for this URL can both see
    // it.
    state.requests[key] = entry;

    co_await WaitTillFinish(entry);
    // Only this request's own entry: a newer one under the same key stays.
    if (auto it = state.requests.find(key); it != state.requests.end() && it->second == entry)
        state.requests.erase(it);
    // A cancelled request counts as failed even if its transfer had finished. The transfer is
    // handed over on failure too, so a callback must go by `success` and not by a non-null
    // pointer.
    const bool success = !entry->disposed && entry->www->IsDone() && entry->www->Error().empty();
    job->Answer(success, entry->www);
}

Engine::Routine NetworkController::WaitTillFinish(std::shared_ptr<DisposableWWW> entry) {
    float elapsed = 0.0f;
    while (!entry->disposed && !entry->www->IsDone()) {
        // Checked before each wait: with frames of 0.5 s, twenty waits bring `elapsed` to 10 and
        // the next check stops the transfer.
        if (elapsed >= WaitThreshold) {
            entry->www->Stop();
            co_return;
        }
        co_await Engine::NextFrame{};
        elapsed += Engine::Host::Current().UnscaledDeltaTime();
    }
}

void NetworkController::GET(const std::string& url, Callback callback) {
    GET(url, Engine::WebHeaders{}, std::move(callback));
}

void NetworkController::GET(const std::string& url, const Engine::WebHeaders& headers, Callback callback) {
    auto job = std::make_shared<Job>();
    job->request = {Engine::WebMethod::Get, url, headers, {}, 0.0};
    job->callback = std::move(callback);
    Start(std::move(job));
}

void NetworkController::GET(const std::string& url, HolderCallback callback, Holder holder) {
    auto job = std::make_shared<Job>();
    job->request = {Engine::WebMethod::Get, url, {}, {}, 0.0};
    job->holderCallback = std::move(callback);
    job->holder = std::move(holder);
    Start(std::move(job));
}

void NetworkController::POST(const std::string& url, const std::vector<std::uint8_t>& content,
                             Callback callback) {
    POST(url, content, Engine::WebHeaders{}, std::move(callback));
}

void NetworkController::POST(const std::string& url, const std::vector<std::uint8_t>& content,
                             const Engine::WebHeaders& headers, Callback callback) {
    auto job = std::make_shared<Job>();
    job->request = {Engine::WebMethod::Post, url, headers, Text(content), 0.0};
    job->callback = std::move(callback);
    Start(std::move(job));
}

void NetworkController::POST(const std::string& url, const std::vector<std::uint8_t>& content,
                             HolderCallback callback, Holder holder) {
    auto job = std::make_shared<Job>();
    // This overload sends the plain-text header; the other POST overloads pass on the caller's
    // headers, or none.
    job->request = {Engine::WebMethod::Post, url, baseHeader(), Text(content), 0.0};
    job->holderCallback = std::move(callback);
    job->holder = std::move(holder);
    Start(std::move(job));
}

void NetworkController::CANCEL(const std::string& url) {
    ControllerState& state = State();
    const auto it = state.requests.find(url);
    if (it == state.requests.end()) return;
    it->second->www->Stop();
    // The entry stays in the map because Run is still waiting on it: when Run resumes it sees the
    // mark, removes the entry and answers with failure. Until then a new request with a callback
    // for this URL is refused.
    it->second->disposed = true;
}

Engine::Routine NetworkController::GetURLFileSize(std::string url,
                                                  std::function<void(std::int64_t)> onFinish) {
    // Held by the routine itself, so the WebAsync stays alive across the wait below.
    auto check = std::make_shared<WebAsync>();
    Engine::WebRequest request{Engine::WebMethod::Head, std::move(url), {}, {}, 0.0};
    co_await check->GetResponse(std::move(request));
    // An error status such as 404 stores a response too, so the error text is tested as well and
    // the length of an error page is not reported.
    const std::int64_t size = check->requestState.errorMessage.empty() && check->requestState.webResponse
                                  ? check->requestState.webResponse->contentLength
                                  : -1;
    if (onFinish) onFinish(size);
}

std::string NetworkController::PackPostData(std::string_view text, bool) {
    // The marker is "1" above 1,500,000,000 bytes and "0" otherwise, so "abc" becomes "0abc".
    const bool large = static_cast<double>(text.size()) > CompressThreshold;
    return std::string(large ? "1" : "0") + std::string(text);
}

std::string NetworkController::UnPackPostData(std::string_view text) {
    // Drops the marker without looking at it: "0abc" gives "abc". Empty text has no marker, and
    // substr(1) on it would throw.
    return text.empty() ? std::string() : std::string(text.substr(1));
}

std::string NetworkController::UnPackPostData(const std::vector<std::uint8_t>& bytes) {
    return bytes.empty() ? std::string() : std::string(bytes.begin() + 1, bytes.end());
}

const std::map<std::string, std::shared_ptr<DisposableWWW>>& NetworkController::Requests() {
    return State().requests;
}

int NetworkController::requestCounter() { return State().counter; }
