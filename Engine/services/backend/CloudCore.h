#pragma once

#include "Engine/services/backend/BackendClient.h"
#include "Engine/services/backend/Transport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Host;
}

namespace Engine::Backend {

// The shared state behind a cloud handle: the transport, the failed-request hook, injected
// failures, and the answers waiting for a later frame. Main thread only.
class CloudCore : public std::enable_shared_from_this<CloudCore> {
public:
    explicit CloudCore(std::unique_ptr<ITransport> transport) : transport_(std::move(transport)) {}

    using Success = std::function<void(const JsonValue&)>;
    // Sends the operation and answers once, later: `onSuccess` with the result object, or
    // `onError`. Failures on the way go through the failed-request hook first.
    void Call(std::string operation, JsonValue args, Success onSuccess, ErrorCallback onError);
    // A write of one player value: at most one write per key is on its way; a newer write
    // replaces one still waiting behind it (whose callbacks then hear the newer one's answer).
    // Each write carries the time it was made, so the store can refuse one older than it holds.
    void Write(std::string key, JsonValue args, Success onSuccess, ErrorCallback onError);
    // Runs `work` on a later frame, with the same guarantees as an answer.
    void Later(std::function<void()> work);

    Gamer MakeGamer(const JsonValue& record);
    ScorePage MakePage(const JsonValue& record);

    FailedRequestHook hook;
    FailureInjection failures;
    std::size_t pending = 0;

private:
    struct Attempt {
        std::string operation;
        JsonValue args;
        Success onSuccess;
        ErrorCallback onError;
        std::shared_ptr<void> userData;
        std::string writeKey; // a player value's write: the key its turn is kept under
        std::vector<std::pair<Success, ErrorCallback>> replaced; // writes it stands in for
    };
    struct KeyWrites {
        bool sending = false;
        std::shared_ptr<Attempt> waiting;
    };
    struct Deferred {
        int frame;      // runs on a later frame than this
        double dueTime; // and not before this unscaled time
        std::function<void()> work;
    };

    void Run(std::shared_ptr<Attempt> attempt);
    void Conclude(const std::shared_ptr<Attempt>& attempt, TransportReply reply);
    void Answer(const std::shared_ptr<Attempt>& attempt, const TransportReply& reply);
    void NextWrite(const std::string& key);
    void Schedule(double delaySeconds, std::function<void()> work);
    void EnsurePump();
    // Runs the due work, on the host the pump was posted to.
    void Pump(Host& host);
    // Forgets the answers and writes still waiting, when no frame will ever run them.
    void DropWaiting();

    std::unique_ptr<ITransport> transport_;
    std::vector<Deferred> deferred_;
    std::weak_ptr<int> pumpToken_; // alive while a pump is posted to a host that still runs
    std::map<std::string, KeyWrites> writes_;
    std::int64_t lastWritten_ = 0;
};

} // namespace Engine::Backend
