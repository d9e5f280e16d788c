/*
 * Runs one web transfer at a time for a client object: starting another aborts the one before.
 * Each transfer sent takes a new number, and the callbacks given to the engine carry that number
 * and a weak pointer to the client. Alive checks both before a callback touches a field. IsDone
 * turns true once the error and the result are ready to read.
 */
#include "ExternalShared/services/network/VexoWebClient.h"

#include "Engine/platform/WebRequests.h"

namespace {

// The client while it exists and `transfer` is still its latest; else null.
VexoWebClient* Alive(const std::weak_ptr<VexoWebClient*>& self, int transfer) {
    const std::shared_ptr<VexoWebClient*> held = self.lock();
    // After two downloads the latest number is 2, so an answer carrying 1 gives null.
    if (!held || VexoWebClient::Latest(**held) != transfer) return nullptr;
    return *held;
}

std::string ErrorOf(const Engine::WebResponse& response) {
    // An abort comes first, then a transport failure, then the status: 204 gives an empty text,
    // 404 gives "HTTP 404".
    if (response.aborted) return "aborted";
    if (!response.completed) return response.error;
    if (response.status < 200 || response.status >= 300) return "HTTP " + std::to_string(response.status);
    return {};
}

} // namespace

VexoWebClient::~VexoWebClient() { StopTransfer(); }

float VexoWebClient::progress() const {
    if (totalBytes <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(bytesReceived) / static_cast<double>(totalBytes));
}

void VexoWebClient::Download(const std::string& address) {
    StopTransfer();
    IsDone = false;
    error.clear();
    bytesReceived = 0;
    totalBytes = 0;
    Engine::WebRequest request;
    request.url = address;
    request.decompress = true;
    const std::weak_ptr<VexoWebClient*> self = self_;
    // Raised before Send, so the number the callbacks capture is the latest one.
    const int started = ++started_;
    transfer_ = Engine::WebRequests::Send(
        std::move(request),
        [self, started](const Engine::WebResponse& response) {
            VexoWebClient* client = Alive(self, started);
            if (client == nullptr) return;
            // The transfer is over, so the destructor or the next start has nothing to abort.
            client->transfer_ = 0;
            client->error = ErrorOf(response);
            // The body is stored for an error status as well, so `data` is a good result only when
            // `error` is empty.
            client->data.assign(response.body.begin(), response.body.end());
            client->IsDone = true;
        },
        [self, started](std::int64_t received, std::int64_t total) {
            VexoWebClient* client = Alive(self, started);
            if (client == nullptr) return;
            // `received` is one step and is added up, while `total` is the whole size: two steps
            // of 250 with a total of 1000 make the progress 0.5.
            client->bytesReceived += received;
            client->totalBytes = total;
        });
}

void VexoWebClient::UploadStringAsync(const std::string& address, const std::string& method, const std::string& text) {
    StopTransfer();
    IsDone = false;
    error.clear();
    if (method != "POST") {
        // Dispose also clears the error, so it has to run before the new text is set.
        Dispose();
        error = "the method " + method + " is not supported";
        IsDone = true;
        return;
    }
    Engine::WebRequest request;
    request.method = Engine::WebMethod::Post;
    request.url = address;
    request.body = text;
    request.decompress = true;
    request.headers.emplace_back("Content-Type", "text/plain; charset=UTF-8");
    const std::weak_ptr<VexoWebClient*> self = self_;
    const int started = ++started_;
    transfer_ = Engine::WebRequests::Send(std::move(request), [self, started](const Engine::WebResponse& response) {
        VexoWebClient* client = Alive(self, started);
        if (client == nullptr) return;
        client->transfer_ = 0;
        client->Dispose();
        // An HTTP error reply keeps its body here; a transfer that did not complete leaves an
        // empty text.
        client->Response = response.completed ? response.body : std::string();
        client->error = ErrorOf(response);
        client->IsDone = true;
    });
}

void VexoWebClient::DownloadString(const std::string&) {}

void VexoWebClient::Dispose() {
    data.clear();
    error.clear();
}

void VexoWebClient::StopTransfer() {
    if (transfer_ != 0) Engine::WebRequests::Abort(transfer_);
    transfer_ = 0;
}
