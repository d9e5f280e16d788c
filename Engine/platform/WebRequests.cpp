/*
 * Runs HTTP requests on a worker thread and hands their answers to callbacks on the main thread.
 * Send files the callbacks in `pending` under a new id and moves a Transfer, which holds the
 * request and its growing answer, into the Worker's queue. The worker thread drives it through
 * curl, whose callbacks fill the response, and puts it into `finished_`. DeliverFinished, run as
 * an end-of-frame hook, takes the finished transfers and matches them to `pending` by id. The
 * Worker's mutex guards what passes between the threads, while `active_` belongs to the worker
 * thread until it is joined.
 */
#include "Engine/platform/WebRequests.h"

#include "Engine/loop/Host.h"

#include "Engine/core/Log.h"
#include "Engine/platform/NetworkReachability.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Engine {

// Matches exactly against the names OnHeader stored in lower case; of a repeated header the first
// one wins. The pointer reaches into this response, so a callback copies the text if it needs it
// later.
const std::string* WebResponse::Header(std::string_view lowerCaseName) const {
    for (const auto& [name, value] : headers) {
        if (name == lowerCaseName) return &value;
    }
    return nullptr;
}

namespace {

constexpr std::size_t kMaxHeaderCount = 200;

class Worker;

// One request on its way. A single unique_ptr owns it and moves from Send through the queues to
// DeliverFinished; the object itself stays at its address, so curl can hold a raw pointer to it.
struct Transfer {
    std::uint64_t id = 0;
    WebRequest request;
    WebResponse response;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    bool tooLarge = false;
    bool wantsProgress = false;
    Worker* worker = nullptr;
    curl_off_t reported = 0; // downloaded bytes already reported (worker thread only)
};

struct ProgressReport {
    std::int64_t received = 0;
    std::int64_t total = 0;
};

void ReportProgress(Transfer& transfer, curl_off_t now, curl_off_t total);

int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    ReportProgress(*transfer, downloadNow, downloadTotal);
    return 0;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never passes 67,108,864 bytes: with 67,108,000 held, a
    // piece of 1,000 would make 67,109,000 and is refused whole.
    if (transfer->response.body.size() + bytes > WebRequests::kMaxResponseBytes) {
        transfer->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

// Curl calls this with one whole header line at a time, so `Content-Type: text/html` becomes the
// pair `content-type` and `text/html`. The full byte count is returned even for a dropped line,
// since a smaller one would end the transfer.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    // A new status line (after a "100 Continue" or a redirect) starts a new header block.
    if (line.starts_with("HTTP/")) {
        transfer->response.headers.clear();
        return bytes;
    }
    const std::size_t colon = line.find(':');
    // The blank line that ends a block has no colon. Headers past the 200th are dropped and the
    // request goes on.
    if (colon == std::string_view::npos || transfer->response.headers.size() >= kMaxHeaderCount) return bytes;
    std::string name(line.substr(0, colon));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
        value.remove_suffix(1);
    transfer->response.headers.emplace_back(std::move(name), std::string(value));
    return bytes;
}

// The worker: owns the curl handles. The main thread hands it requests and aborts through
// the queues below and takes finished transfers back under the same lock.
class Worker {
public:
    // curl_global_init is done once per process, however many workers come and go. The multi
    // handle exists before the thread starts because Run uses it at once.
    Worker() {
        static std::once_flag global;
        std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Run(); });
    }

    // The thread is joined before `active_` is touched, since that map has no lock. Transfers
    // still running or queued are dropped without an answer.
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        for (auto& [easy, transfer] : active_)
            Release(*transfer);
        active_.clear();
        curl_multi_cleanup(multi_);
    }

    void Submit(std::unique_ptr<Transfer> transfer) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            submitted_.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi_);
    }

    void Abort(std::uint64_t id) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            aborts_.push_back(id);
        }
        curl_multi_wakeup(multi_);
    }

    // Progress since the last hand-over and the finished transfers, taken together so that no
    // report of a transfer comes after its answer.
    void Take(std::map<std::uint64_t, ProgressReport>& progress, std::vector<std::unique_ptr<Transfer>>& finished) {
        std::lock_guard<std::mutex> lock(mutex_);
        progress = std::exchange(progress_, {});
        finished = std::exchange(finished_, {});
    }

    // Worker thread: adds the bytes that came in since the transfer's last report.
    void Progress(Transfer& transfer, curl_off_t now, curl_off_t total) {
        // `now` is a running total, so only growth counts: with 1,000 already reported and 1,500
        // now, 500 is added to the waiting report. A repeated or lower total adds nothing.
        if (!transfer.wantsProgress || now <= transfer.reported) return;
        std::lock_guard<std::mutex> lock(mutex_);
        ProgressReport& report = progress_[transfer.id];
        report.received += now - transfer.reported;
        report.total = total;
        transfer.reported = now;
    }

private:
    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> submitted;
            std::vector<std::uint64_t> aborts;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_) return;
                // Swapped out so that the lock is free during the curl calls; Hand and Progress
                // take the same mutex from inside them.
                submitted.swap(submitted_);
                aborts.swap(aborts_);
            }
            for (auto& transfer : submitted)
                Start(std::move(transfer));
            // Comes after the starts, so an abort that arrived in the same round as its request
            // finds it in `active_`.
            for (std::uint64_t id : aborts)
                StopById(id);

            int running = 0;
            curl_multi_perform(multi_, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                // Handle and result are passed by value because Finish removes the handle, after
                // which curl's message is no longer valid.
                Finish(message->easy_handle, message->data.result);
            }
            // Waits for network activity, at most a second. curl_multi_wakeup ends the wait early,
            // even when called just before it began, so a Submit made after the swap above is not
            // left lying.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    void Start(std::unique_ptr<Transfer> transfer) {
        CURL* easy = curl_easy_init();
        if (easy == nullptr) {
            transfer->response.error = "could not start the request";
            Hand(std::move(transfer));
            return;
        }
        transfer->easy = easy;
        const WebRequest& request = transfer->request;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps a redirect from leading to another scheme, such as file; a sixth redirect ends the
        // transfer with an error.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (request.decompress) curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
        if (transfer->wantsProgress) {
            transfer->worker = this;
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        }
        // 2.5 seconds becomes 2500 ms. Zero or less leaves the option unset, and curl then puts no
        // limit on the whole transfer.
        if (request.timeoutSeconds > 0.0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0));
        switch (request.method) {
        case WebMethod::Get:
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
            break;
        case WebMethod::Head:
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
            break;
        case WebMethod::Post:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The size comes before the data: curl copies as many bytes as this says, so a body
            // with zero bytes in it goes out whole instead of ending at the first.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
            break;
        }
        for (const auto& [name, value] : request.headers) {
            // A header may not smuggle a line end into the request.
            if (name.find_first_of("\r\n:") != std::string::npos ||
                value.find_first_of("\r\n") != std::string::npos)
                continue;
            transfer->headerList = curl_slist_append(transfer->headerList, (name + ": " + value).c_str());
        }
        // An empty Expect takes out the `Expect: 100-continue` curl may add by itself, so the body
        // does not wait for an interim answer.
        if (request.method == WebMethod::Post)
            transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
        if (transfer->headerList != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            transfer->response.error = "could not start the request";
            Release(*transfer);
            Hand(std::move(transfer));
            return;
        }
        active_.emplace(easy, std::move(transfer));
    }

    // The order matters: the figures are read while the handle still exists, and the last progress
    // is filed before Hand, so one Take can bring both.
    void Finish(CURL* easy, CURLcode result) {
        auto it = active_.find(easy);
        if (it == active_.end()) return;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        active_.erase(it);
        curl_multi_remove_handle(multi_, easy);
        WebResponse& response = transfer->response;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = status;
        curl_off_t length = -1;
        if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
            response.contentLength = length;
        // Counts the bytes that came in after curl's last progress call, so the reports add up to
        // the whole download.
        curl_off_t downloaded = 0;
        if (curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &downloaded) == CURLE_OK)
            Progress(*transfer, downloaded, length);
        // Any status code lands here: a 404 is completed too, with its code in `status`.
        if (result == CURLE_OK) {
            response.completed = true;
        } else if (transfer->tooLarge) {
            response.error = "the answer is larger than allowed";
        } else {
            response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
            response.error = curl_easy_strerror(result);
        }
        Release(*transfer);
        Hand(std::move(transfer));
    }

    // An id that is not running, because it already ended or was refused earlier, is passed over;
    // DeliverFinished then marks its answer as aborted. A stopped transfer keeps the body bytes
    // received so far.
    void StopById(std::uint64_t id) {
        for (auto it = active_.begin(); it != active_.end(); ++it) {
            if (it->second->id != id) continue;
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            active_.erase(it);
            curl_multi_remove_handle(multi_, transfer->easy);
            Release(*transfer);
            transfer->response.aborted = true;
            transfer->response.error = "aborted";
            Hand(std::move(transfer));
            return;
        }
    }

    // The handle goes first, because it still points at the header list. Both fields are nulled,
    // so a second call does nothing.
    void Release(Transfer& transfer) {
        if (transfer.easy != nullptr) curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
        curl_slist_free_all(transfer.headerList);
        transfer.headerList = nullptr;
    }

    void Hand(std::unique_ptr<Transfer> transfer) {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(std::move(transfer));
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    bool stopping_ = false;
    std::vector<std::unique_ptr<Transfer>> submitted_;
    std::vector<std::uint64_t> aborts_;
    std::vector<std::unique_ptr<Transfer>> finished_;
    std::map<std::uint64_t, ProgressReport> progress_; // by request id, merged until taken
    std::map<CURL*, std::unique_ptr<Transfer>> active_; // worker thread only
};

void ReportProgress(Transfer& transfer, curl_off_t now, curl_off_t total) {
    if (transfer.worker != nullptr) transfer.worker->Progress(transfer, now, total);
}

// Main-thread state: the callbacks wait here, never on the worker.
struct Pending {
    WebCallback callback;
    bool aborted = false;
    WebProgressCallback onProgress;
};

struct State {
    // Answers are handed back at the end of each frame of the host that sent them.
    explicit State(Host& host) { host.AddFrameHook(FramePhase::EndOfFrame, &WebRequests::DeliverFinished); }
    // Stops the worker first: nothing it finishes afterwards reaches a callback.
    ~State() { worker.reset(); }

    std::unique_ptr<Worker> worker;
    std::unordered_map<std::uint64_t, Pending> pending;
    std::vector<std::unique_ptr<Transfer>> refused; // failed before reaching the worker
    // Starts at 1 and keeps counting across Shutdown, so an old id does not come to mean a new
    // request.
    std::uint64_t nextId = 1;
};

// The requests belong to the running host: answers reach its objects, and ending it drops them.
State& Shared() { return Host::CurrentAttached<State>(); }

} // namespace

std::uint64_t WebRequests::Send(WebRequest request, WebCallback callback) {
    return Send(std::move(request), std::move(callback), nullptr);
}

std::uint64_t WebRequests::Send(WebRequest request, WebCallback callback, WebProgressCallback onProgress) {
    State& state = Shared();
    const std::uint64_t id = state.nextId++;
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->request = std::move(request);
    transfer->wantsProgress = static_cast<bool>(onProgress);
    state.pending.emplace(id, Pending{std::move(callback), false, std::move(onProgress)});
    if (!NetworkReachability::IsReachable()) {
        transfer->response.error = "network not reachable";
        // Kept for the next DeliverFinished instead of calling back here, so the caller has the id
        // before its callback runs.
        state.refused.push_back(std::move(transfer));
        return id;
    }
    if (!state.worker) state.worker = std::make_unique<Worker>();
    state.worker->Submit(std::move(transfer));
    return id;
}

// Only marks the request and tells the worker; the entry stays in `pending`, and InFlight stays
// true, until DeliverFinished calls back. The mark also covers a refused request, which no worker
// knows.
void WebRequests::Abort(std::uint64_t id) {
    State& state = Shared();
    auto it = state.pending.find(id);
    if (it == state.pending.end() || it->second.aborted) return;
    it->second.aborted = true;
    if (state.worker) state.worker->Abort(id);
}

bool WebRequests::InFlight(std::uint64_t id) { return Shared().pending.contains(id); }

std::size_t WebRequests::InFlightCount() { return Shared().pending.size(); }

void WebRequests::DeliverFinished() {
    State& state = Shared();
    // The waiting answers are taken out up front, so a request sent from a callback below is
    // answered in a later call.
    std::vector<std::unique_ptr<Transfer>> finished = std::exchange(state.refused, {});
    std::map<std::uint64_t, ProgressReport> progress;
    if (state.worker) {
        std::vector<std::unique_ptr<Transfer>> done;
        state.worker->Take(progress, done);
        for (auto& transfer : done)
            finished.push_back(std::move(transfer));
    }
    for (const auto& [id, report] : progress) {
        // Looked up again for each report, since an earlier one may have aborted this request.
        auto it = state.pending.find(id);
        if (it == state.pending.end() || it->second.aborted || !it->second.onProgress) continue;
        // A copy: the report may send or abort requests, which changes the table.
        WebProgressCallback onProgress = it->second.onProgress;
        try {
            onProgress(report.received, report.total);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    for (auto& transfer : finished) {
        auto it = state.pending.find(transfer->id);
        if (it == state.pending.end()) continue;
        // Taken out of the table before the call, so InFlight is false inside the callback and
        // requests sent there can change the table freely.
        Pending pending = std::move(it->second);
        state.pending.erase(it);
        WebResponse& response = transfer->response;
        if (pending.aborted && !response.aborted) {
            // Finished on the worker before the abort reached it: the caller asked to stop.
            response = WebResponse{};
            response.aborted = true;
            response.error = "aborted";
        }
        if (!pending.callback) continue;
        try {
            pending.callback(response);
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

void WebRequests::Shutdown() {
    State& state = Shared();
    // Joins the worker thread, so this waits for the step it is in. A later Send makes a new
    // worker.
    state.worker.reset();
    state.pending.clear();
    state.refused.clear();
}

} // namespace Engine
