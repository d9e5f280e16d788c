/*
 * Carries the calls of the cloud handles to a transport and brings the replies back on a later
 * frame. Gamer, ScorePage and Cloud build JSON arguments for CloudCore, which sends them through
 * Run, judges the reply in Conclude and calls the handlers from Pump. Writes to one key take
 * turns, so that one is under way at a time. The core's own deferred work refers to it weakly,
 * while the posted pump and a pending transport request keep it alive. Setup picks the transport
 * and waits for a ping before it hands out a Cloud.
 */
#include "Engine/services/backend/BackendClient.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/DeploymentSettings.h"
#include "Engine/platform/Paths.h"
#include "Engine/resources/Resources.h"
#include "Engine/services/backend/BackendSeed.h"
#include "Engine/services/backend/BackendService.h"
#include "Engine/services/backend/CloudCore.h"
#include "Engine/services/backend/DisplayName.h"
#include "Engine/services/backend/EmbeddedTransport.h"
#include "Engine/services/backend/HttpTransport.h"
#include "Engine/services/backend/ValueChecks.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace Engine::Backend {

namespace {

// Attached to the host, so each host has its own hook, which is looked up afresh at each failure.
struct UnhandledErrorHook {
    std::function<void(const std::exception&)> hook;
};

// The running game's hook; none without a game.
std::function<void(const std::exception&)>* UnhandledHook() {
    Host* host = Host::CurrentOrNull();
    return host != nullptr ? &host->Attached<UnhandledErrorHook>().hook : nullptr;
}

// Runs a result handler; what it throws goes to the unhandled-error hook.
template <class Call> void Guard(Call&& call) {
    // Keeps a throwing handler from stopping the other work of the same Pump, or the replaced
    // writes that Conclude has still to answer. Exceptions not derived from std::exception pass
    // through.
    try {
        call();
    } catch (const std::exception& error) {
        std::function<void(const std::exception&)>* hook = UnhandledHook();
        if (hook != nullptr && *hook) {
            (*hook)(error);
        } else {
            Log::Exception(error);
        }
    }
}

BackendError FromReply(const TransportReply& reply) {
    BackendError error;
    // The order of the tests decides the code: no reply at all, then a reply with an error text of
    // its own, then an unwelcome status. A reply with status 200 and an error text therefore
    // becomes BadResponse, not ServerError.
    if (!reply.reached) {
        error.code = ErrorCode::NetworkError;
        error.info = reply.error.empty() ? "the service could not be reached" : reply.error;
        return error;
    }
    error.httpStatus = reply.status;
    if (!reply.error.empty()) {
        error.code = ErrorCode::BadResponse;
        error.info = reply.error;
        return error;
    }
    error.code = ErrorCode::ServerError;
    // Only an object with a name is handed on as the service's own error. For any other body the
    // caller learns just the status, such as 502.
    if (reply.body.IsObject() && reply.body.Find("name") != nullptr) {
        error.serverData = reply.body;
        error.info = reply.body.Text("message");
    } else {
        error.info = "the service answered with status " + std::to_string(reply.status);
    }
    return error;
}

} // namespace

// ---- deferral ----

void CloudCore::Later(std::function<void()> work) { Schedule(0.0, std::move(work)); }

// Notes the current frame so that Pump can hold the work back until a later one, and adds the
// delay to unscaled time, so a paused or slowed game does not stretch it. Without a host both
// start from 0.
void CloudCore::Schedule(double delaySeconds, std::function<void()> work) {
    Host* host = Host::CurrentOrNull();
    const int frame = host != nullptr ? host->FrameCount() : 0;
    const double now = host != nullptr ? host->UnscaledTime() : 0.0;
    deferred_.push_back({frame, now + delaySeconds, std::move(work)});
    EnsurePump();
}

void CloudCore::EnsurePump() {
    // The posted function holds the token, so a live token means that a pump is already queued,
    // and one pump serves all the waiting work.
    if (!pumpToken_.expired()) return;
    Host* host = Host::CurrentOrNull();
    if (host == nullptr) return; // without frames nothing is answered; the next call retries
    auto token = std::make_shared<int>(0);
    pumpToken_ = token;
    // The posted pump owns the core while answers wait, so a call whose caller kept no handle
    // is still answered; a host that ends drops the pump and with it the core. Answers still
    // waiting then never run, and they go with it: they may hold cloud handles, which hold
    // this core, and would keep it alive for ever.
    struct PostedPump {
        std::shared_ptr<CloudCore> core;
        bool ran = false;
        ~PostedPump() {
            if (!ran) core->DropWaiting();
        }
    };
    auto pump = std::make_shared<PostedPump>();
    pump->core = shared_from_this();
    host->Post([pump, token, host] {
        // Set before Pump is called, so the destructor drops the waiting answers only when the
        // host lets the function go without running it.
        pump->ran = true;
        pump->core->Pump(*host);
    });
}

void CloudCore::DropWaiting() {
    // Moved out first: a dropped answer's handles may be the last ones of this core.
    std::vector<Deferred> deferred = std::move(deferred_);
    deferred_.clear();
    // Waiting writes hold handlers as well, and these may hold handles of this core just as the
    // answers do.
    std::map<std::string, KeyWrites> writes = std::move(writes_);
    writes_.clear();
}

void CloudCore::Pump(Host& host) {
    // The posted function still holds the token while it runs. Without this reset, EnsurePump
    // would take the running pump for a queued one and post no other, and work left over or added
    // by a handler would wait.
    pumpToken_.reset();
    // Due work is moved out before any of it runs, because a handler may call Schedule and so
    // change deferred_ during the loop.
    std::vector<std::function<void()>> due;
    for (auto it = deferred_.begin(); it != deferred_.end();) {
        // The frame test is strict: work asked on frame 7 runs on frame 8 at the earliest, even
        // with no delay.
        if (it->frame < host.FrameCount() && it->dueTime <= host.UnscaledTime()) {
            due.push_back(std::move(it->work));
            it = deferred_.erase(it);
        } else {
            ++it;
        }
    }
    // Keeps this core alive while its own answers run (one may drop the last cloud handle).
    std::shared_ptr<CloudCore> self = shared_from_this();
    for (auto& work : due)
        work();
    if (!deferred_.empty()) EnsurePump();
}

// ---- calls ----

namespace {

// What no transport should carry: every way to the service refuses it alike, on a later frame.
std::optional<std::string> Unsendable(const JsonValue& args) {
    // One level above the limit for a value, because the arguments object itself wraps the value.
    if (NestsDeeperThan(args, kMaxValueDepth + 1)) return "a value nests too deeply";
    if (!HoldsValidUtf8(args)) return "a text is not valid UTF-8";
    return std::nullopt;
}

} // namespace

// The attempt is shared because it outlives this call: the transport's callback, the deferred
// conclusion and a retry all refer to it. The count in pending goes up here and comes down when
// the answer is given, not when a try fails.
void CloudCore::Call(std::string operation, JsonValue args, Success onSuccess, ErrorCallback onError) {
    auto attempt = std::make_shared<Attempt>();
    attempt->operation = std::move(operation);
    attempt->args = std::move(args);
    attempt->onSuccess = std::move(onSuccess);
    attempt->onError = std::move(onError);
    ++pending;
    // Refused before Run, so a bad argument uses up no injected failure and is not offered to the
    // failed-request hook.
    if (const std::optional<std::string> why = Unsendable(attempt->args)) {
        Later([weak = weak_from_this(), attempt, why = *why] {
            auto core = weak.lock();
            if (!core) return;
            --core->pending;
            BackendError error;
            error.code = ErrorCode::BadArgument;
            error.info = why;
            Guard([&] {
                if (attempt->onError) attempt->onError(error);
            });
        });
        return;
    }
    Run(std::move(attempt));
}

// Writes to one key take turns, and of those that arrive meanwhile only the newest waits. With A,
// B and C in quick succession, A is sent, C takes the place of B, and C goes out after A's final
// reply. The reply to C then answers B too.
void CloudCore::Write(std::string key, JsonValue args, Success onSuccess, ErrorCallback onError) {
    // Call makes the same test and answers with the refusal, so a bad value takes no turn among
    // the writes and replaces no good one.
    if (Unsendable(args)) {
        Call("gamer.value.set", std::move(args), std::move(onSuccess), std::move(onError));
        return;
    }
    // Strictly increasing per client, and the wall clock's milliseconds where it is ahead, so
    // another device's later write also counts as newer.
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // With lastWritten_ at 4000 and the clock at 5000 the stamp is 5000. A second write in the
    // same millisecond gets 5001, and if the clock is then set back to 3000 the next still gets
    // 5002.
    lastWritten_ = std::max<std::int64_t>(lastWritten_ + 1, now);
    args.Set("written", lastWritten_);
    auto attempt = std::make_shared<Attempt>();
    attempt->operation = "gamer.value.set";
    attempt->args = std::move(args);
    attempt->onSuccess = std::move(onSuccess);
    attempt->onError = std::move(onError);
    attempt->writeKey = std::move(key);
    ++pending;
    // Made by the first write to the key and erased by NextWrite when nothing waits, so an entry
    // exists only while a write is under way.
    KeyWrites& turn = writes_[attempt->writeKey];
    if (!turn.sending) {
        turn.sending = true;
        Run(std::move(attempt));
        return;
    }
    if (turn.waiting) {
        // The newer write takes over the handlers of the one it replaces, along with those that
        // one had already taken over, oldest first. Without this their callers would get no
        // answer.
        attempt->replaced = std::move(turn.waiting->replaced);
        attempt->replaced.emplace_back(std::move(turn.waiting->onSuccess), std::move(turn.waiting->onError));
    }
    turn.waiting = std::move(attempt);
}

// Called once the write under way has its final reply. If another one waits, the entry stays with
// sending still set, so writes that arrive later keep queuing.
void CloudCore::NextWrite(const std::string& key) {
    const auto found = writes_.find(key);
    if (found == writes_.end()) return;
    if (!found->second.waiting) {
        writes_.erase(found);
        return;
    }
    // The move leaves waiting null, so the place is free for the next write while this one is
    // sent.
    std::shared_ptr<Attempt> next = std::move(found->second.waiting);
    Run(std::move(next));
}

// Retries come through here too, so each try asks anew for an injected failure. The arguments are
// those of the first try, and a repeated write therefore keeps its original time stamp.
void CloudCore::Run(std::shared_ptr<Attempt> attempt) {
    FailureInjection::Failure failure;
    if (failures.Take(attempt->operation, failure)) {
        // Shaped like a transport's reply, so Conclude handles it as a real one, with the hook and
        // retries where they apply.
        TransportReply reply;
        if (failure.unreachable) {
            reply.error = "injected: the service could not be reached";
        } else {
            reply.reached = true;
            reply.status = failure.status;
            reply.body = JsonValue::MakeObject();
            reply.body.Set("name", failure.name);
            reply.body.Set("message", failure.message);
        }
        // Put off like a real reply, so that no handler runs before the call has returned to its
        // caller.
        Later([weak = weak_from_this(), attempt, reply = std::move(reply)]() mutable {
            if (auto core = weak.lock()) core->Conclude(attempt, std::move(reply));
        });
        return;
    }
    // The transport's pending request owns the core until it answers (see EnsurePump).
    transport_->Send(
        attempt->operation, attempt->args, [core = shared_from_this(), attempt](TransportReply reply) {
            // The reply is deferred once more, so handlers run from Pump even if a transport
            // answers inside Send. The core is held weakly from here on, because a strong
            // reference in its own deferred list would form a cycle.
            core->Later([weak = std::weak_ptr<CloudCore>(core), attempt, reply = std::move(reply)]() mutable {
                if (auto again = weak.lock()) again->Conclude(attempt, std::move(reply));
            });
        });
}

// Decides whether a reply is final. Only an unreached service or a status of 500 and above is
// offered to the hook; a 404 goes straight to the caller.
void CloudCore::Conclude(const std::shared_ptr<Attempt>& attempt, TransportReply reply) {
    const bool failedOnTheWay = !reply.reached || reply.status >= 500;
    if (failedOnTheWay && hook) {
        FailedRequest request(transport_->Url(attempt->operation), attempt->userData);
        Guard([&] { hook(request); });
        // A retry leaves pending and the key's turn untouched, so the call still counts and later
        // writes to that key go on waiting. The hook's delay is in milliseconds: 1500 schedules
        // the next try 1.5 seconds ahead, and 0 on a later frame.
        if (request.RetryDelay() >= 0) {
            Schedule(request.RetryDelay() / 1000.0, [weak = weak_from_this(), attempt] {
                if (auto core = weak.lock()) core->Run(attempt);
            });
            return;
        }
    }
    // Done before the handlers run, so a handler that writes to the same key queues behind the
    // write that was already waiting.
    if (!attempt->writeKey.empty()) NextWrite(attempt->writeKey);
    Answer(attempt, reply);
    // These writes were never sent themselves and share the reply of the one that replaced them.
    // Each was counted in pending when it was made, so each goes through Answer, which takes it
    // off again.
    for (auto& [onSuccess, onError] : attempt->replaced) {
        auto stand = std::make_shared<Attempt>();
        stand->onSuccess = std::move(onSuccess);
        stand->onError = std::move(onError);
        Answer(stand, reply);
    }
}

void CloudCore::Answer(const std::shared_ptr<Attempt>& attempt, const TransportReply& reply) {
    // Lowered before the handler runs, so a handler that reads PendingCount no longer finds its
    // own call in it.
    --pending;
    // Only status 200 without an error text is a success. A 204, for example, ends in onError as a
    // ServerError.
    if (reply.reached && reply.status == 200 && reply.error.empty()) {
        Guard([&] {
            if (attempt->onSuccess) attempt->onSuccess(reply.body);
        });
        return;
    }
    const BackendError error = FromReply(reply);
    Guard([&] {
        if (attempt->onError) attempt->onError(error);
    });
}

// ---- records ----

Gamer CloudCore::MakeGamer(const JsonValue& record) {
    Gamer gamer;
    gamer.id_ = record.Text("gamer_id");
    gamer.secret_ = record.Text("gamer_secret");
    if (const JsonValue* links = record.Find("links")) {
        for (const JsonValue& link : links->AsArray())
            gamer.links_.push_back({link.Text("network"), link.Text("network_id")});
    }
    // A record without a profile, or with one of another type, gives an empty object, so profile_
    // is an object in either case.
    if (const JsonValue* profile = record.Find("profile"); profile != nullptr && profile->IsObject())
        gamer.profile_ = *profile;
    else
        gamer.profile_ = JsonValue::MakeObject();
    // The strong reference lets the gamer go on making calls after the Cloud it came from is gone.
    gamer.core_ = shared_from_this();
    return gamer;
}

ScorePage CloudCore::MakePage(const JsonValue& record) {
    ScorePage page;
    page.board = record.Text("board");
    page.domain = record.Text("domain");
    page.count = static_cast<int>(record.Integer("count", 10));
    page.page = static_cast<int>(record.Integer("page", 1));
    page.total = record.Integer("total");
    if (const JsonValue* scores = record.Find("scores")) {
        for (const JsonValue& entry : scores->AsArray()) {
            page.scores.push_back({entry.Integer("rank"), entry.Text("gamer_id"),
                                   PlainDisplayName(entry.Text("name")), entry.Integer("value"),
                                   entry.Text("info")});
        }
    }
    // The page needs the core to fetch its neighbours, and keeps it alive for as long as the page
    // is held.
    page.core_ = shared_from_this();
    return page;
}

namespace {

// Answers a call that needs a record (gamer, page) instead of the raw result.
template <class Make, class Done>
CloudCore::Success Convert(std::shared_ptr<CloudCore> core, Make make, Done done) {
    // Weak: a call still waiting when its host ends must not keep its core alive.
    return [weak = std::weak_ptr<CloudCore>(core), make, done = std::move(done)](const JsonValue& result) {
        // The lock gives null once the core is gone, and then neither the conversion nor the
        // handler runs.
        std::shared_ptr<CloudCore> core = weak.lock();
        if (core && done) done(make(*core, result));
    };
}

BackendError BadArgument(std::string info) {
    BackendError error;
    error.code = ErrorCode::BadArgument;
    error.info = std::move(info);
    return error;
}

} // namespace

// ---- gamer ----

JsonValue Gamer::Auth() const {
    // Each Gamer method starts from these two fields, so the request itself says who is asking and
    // nothing has to be set on the core first.
    JsonValue args = JsonValue::MakeObject();
    args.Set("gamer_id", id_);
    args.Set("gamer_secret", secret_);
    return args;
}

void Gamer::GetValue(const std::string& domain, const std::string& key,
                     std::function<void(const JsonValue&)> onSuccess, ErrorCallback onError) const {
    JsonValue args = Auth();
    args.Set("domain", domain);
    args.Set("key", key);
    core_->Call(
        "gamer.value.get", std::move(args),
        [onSuccess = std::move(onSuccess)](const JsonValue& result) {
            // A result without a value still counts as success and gives the handler a
            // default-made JsonValue.
            if (onSuccess) onSuccess(result.Find("value") ? *result.Find("value") : JsonValue());
        },
        std::move(onError));
}

void Gamer::SetValue(const std::string& domain, const std::string& key, JsonValue value,
                     std::function<void()> onSuccess, ErrorCallback onError) const {
    JsonValue args = Auth();
    args.Set("domain", domain);
    args.Set("key", key);
    args.Set("value", std::move(value));
    // The newline keeps the parts of the queue's key apart. Without it, domain ab with key c and
    // domain a with key bc would share one queue and could replace each other's writes.
    core_->Write(
        domain + '\n' + key, std::move(args),
        [onSuccess = std::move(onSuccess)](const JsonValue&) {
            if (onSuccess) onSuccess();
        },
        std::move(onError));
}

void Gamer::SetProfile(JsonValue fields, std::function<void(const JsonValue&)> onSuccess,
                       ErrorCallback onError) const {
    JsonValue args = Auth();
    args.Set("fields", std::move(fields));
    core_->Call(
        "profile.set", std::move(args),
        [onSuccess = std::move(onSuccess)](const JsonValue& result) {
            // Hands over the profile from the reply, or an empty object if there is none. The
            // profile held by this Gamer is left as it was.
            if (onSuccess)
                onSuccess(result.Find("profile") ? *result.Find("profile") : JsonValue::MakeObject());
        },
        std::move(onError));
}

void Gamer::PostScore(std::int64_t score, const std::string& board, ScoreOrder order, const std::string& info,
                      bool force, const std::string& domain,
                      std::function<void(const PostedScore&)> onSuccess, ErrorCallback onError) const {
    JsonValue args = Auth();
    args.Set("board", board);
    args.Set("domain", domain);
    args.Set("score", score);
    args.Set("order", order == ScoreOrder::LowToHigh ? "LowToHigh" : "HighToLow");
    args.Set("info", info);
    args.Set("force", force);
    core_->Call(
        "score.post", std::move(args),
        [onSuccess = std::move(onSuccess)](const JsonValue& result) {
            // Success here means that the service answered; whether the score was posted is told
            // by the flag in PostedScore.
            if (onSuccess) onSuccess(PostedScore{result.Flag("posted"), result.Integer("score")});
        },
        std::move(onError));
}

void Gamer::CenteredScore(const std::string& board, int count, const std::string& domain,
                          std::function<void(const ScorePage&)> onSuccess, ErrorCallback onError) const {
    JsonValue args = Auth();
    args.Set("board", board);
    args.Set("domain", domain);
    args.Set("count", count);
    core_->Call("score.centered", std::move(args),
                Convert(
                    core_, [](CloudCore& core, const JsonValue& r) { return core.MakePage(r); },
                    std::move(onSuccess)),
                std::move(onError));
}

void Gamer::BestHighScores(const std::string& board, int count, int page, const std::string& domain,
                           std::function<void(const ScorePage&)> onSuccess, ErrorCallback onError) const {
    JsonValue args = Auth();
    args.Set("board", board);
    args.Set("domain", domain);
    args.Set("count", count);
    args.Set("page", page);
    core_->Call("score.best", std::move(args),
                Convert(
                    core_, [](CloudCore& core, const JsonValue& r) { return core.MakePage(r); },
                    std::move(onSuccess)),
                std::move(onError));
}

// ---- pages ----

namespace {
// Asks for another page with the board, domain and count of the page in hand, so the pages keep
// the same size. Unlike Gamer::BestHighScores, it sends no gamer id or secret.
void FetchPage(const std::shared_ptr<CloudCore>& core, const ScorePage& from, int page,
               std::function<void(const ScorePage&)> onSuccess, ErrorCallback onError) {
    JsonValue args = JsonValue::MakeObject();
    args.Set("board", from.board);
    args.Set("domain", from.domain);
    args.Set("count", from.count);
    args.Set("page", page);
    core->Call(
        "score.best", std::move(args),
        Convert(
            core, [](CloudCore& c, const JsonValue& r) { return c.MakePage(r); }, std::move(onSuccess)),
        std::move(onError));
}
} // namespace

void ScorePage::FetchPrevious(std::function<void(const ScorePage&)> onSuccess, ErrorCallback onError) const {
    // Refused without asking the service, yet the error still comes on a later frame, so a caller
    // can treat it like the failure of a real fetch.
    if (!HasPrevious()) {
        core_->Later([onError = std::move(onError)] {
            if (onError) onError(BadArgument("this is the first page"));
        });
        return;
    }
    FetchPage(core_, *this, page - 1, std::move(onSuccess), std::move(onError));
}

void ScorePage::FetchNext(std::function<void(const ScorePage&)> onSuccess, ErrorCallback onError) const {
    // Deferred in the same way as in FetchPrevious. Neither refusal goes through Call, so
    // PendingCount does not include them.
    if (!HasNext()) {
        core_->Later([onError = std::move(onError)] {
            if (onError) onError(BadArgument("this is the last page"));
        });
        return;
    }
    FetchPage(core_, *this, page + 1, std::move(onSuccess), std::move(onError));
}

// ---- cloud ----

void Cloud::ResumeSession(const std::string& gamerId, const std::string& gamerSecret,
                          std::function<void(const Gamer&)> onSuccess, ErrorCallback onError) const {
    // Sends the same two fields as Gamer::Auth, and the reply is turned into a new Gamer.
    JsonValue args = JsonValue::MakeObject();
    args.Set("gamer_id", gamerId);
    args.Set("gamer_secret", gamerSecret);
    core_->Call("resume", std::move(args),
                Convert(
                    core_, [](CloudCore& core, const JsonValue& r) { return core.MakeGamer(r); },
                    std::move(onSuccess)),
                std::move(onError));
}

// The reply is read by the same MakeGamer as in ResumeSession, so both ways give the same kind of
// handle.
void Cloud::Login(const std::string& network, const std::string& networkId, const std::string& networkSecret,
                  std::function<void(const Gamer&)> onSuccess, ErrorCallback onError) const {
    JsonValue args = JsonValue::MakeObject();
    args.Set("network", network);
    args.Set("network_id", networkId);
    args.Set("network_secret", networkSecret);
    core_->Call("login", std::move(args),
                Convert(
                    core_, [](CloudCore& core, const JsonValue& r) { return core.MakeGamer(r); },
                    std::move(onSuccess)),
                std::move(onError));
}

// Works like Gamer::GetValue but needs no gamer, so it can be called before any login.
void Cloud::GameValue(const std::string& domain, const std::string& key,
                      std::function<void(const JsonValue&)> onSuccess, ErrorCallback onError) const {
    JsonValue args = JsonValue::MakeObject();
    args.Set("domain", domain);
    args.Set("key", key);
    core_->Call(
        "game.value.get", std::move(args),
        [onSuccess = std::move(onSuccess)](const JsonValue& result) {
            if (onSuccess) onSuccess(result.Find("value") ? *result.Find("value") : JsonValue());
        },
        std::move(onError));
}

// These three reach the shared core, so a hook or an injected failure set through one Cloud also
// applies to calls from the other handles of that core.
void Cloud::SetFailedRequestHook(FailedRequestHook hook) const { core_->hook = std::move(hook); }
FailureInjection& Cloud::Failures() const { return core_->failures; }
std::size_t Cloud::PendingCount() const { return core_->pending; }

// ---- set-up ----

ClientSettings ClientSettings::FromDeployment() {
    ClientSettings settings;
    settings.address = DeploymentSettings::Get("backend.address");
    settings.apiKey = DeploymentSettings::Get("backend.apiKey");
    settings.apiSecret = DeploymentSettings::Get("backend.apiSecret");
    for (auto& [network, secret] : DeploymentSettings::WithPrefix("backend.network."))
        settings.networkSecrets[network] = secret;
    // The board directions come from the service's own settings reader, and Setup hands them back
    // to the embedded service.
    ServiceSettings policy;
    policy.ReadDeploymentPolicy();
    settings.boardLowToHigh = policy.boardLowToHigh;
    const std::string maps = DeploymentSettings::Get("backend.seed.maps");
    const std::string manifest = DeploymentSettings::Get("backend.seed.manifest");
    const std::string root = Resources::GeneratedRoot();
    // The two seed paths are set together or not at all: if either name or the root folder is
    // empty, neither is filled in.
    if (!maps.empty() && !manifest.empty() && !root.empty()) {
        settings.seedMapsFolder = root + "/" + maps;
        settings.seedManifestPath = root + "/" + manifest;
    }
    return settings;
}

void BackendClient::Setup(const ClientSettings& settings, std::function<void(const Cloud&)> onSuccess,
                          ErrorCallback onError) {
    std::unique_ptr<ITransport> transport;
    std::string failure;
    // An empty address selects the embedded service with a local database, and any other address
    // goes over HTTP. Both end in the same CloudCore and ping, so the handles work alike on
    // either.
    if (settings.address.empty()) {
        ServiceSettings service;
        service.databasePath = settings.databasePath.empty()
                                   ? Paths::PersistentDataPath() + "/backend/backend.sqlite"
                                   : settings.databasePath;
        service.apiKey = settings.apiKey;
        service.apiSecret = settings.apiSecret;
        service.networkSecrets = settings.networkSecrets;
        service.boardLowToHigh = settings.boardLowToHigh;
        auto backend = std::make_shared<BackendService>(std::move(service));
        // A failed Open does not return here, because the core built below is what carries the
        // error to the caller on a later frame.
        if (!backend->Open(&failure))
            failure = "the embedded back end could not open its database: " + failure;
        transport =
            std::make_unique<EmbeddedTransport>(std::move(backend), settings.apiKey, settings.apiSecret);
    } else {
        transport = std::make_unique<HttpTransport>(settings.address, settings.apiKey, settings.apiSecret);
    }
    // No Cloud refers to this core yet, so no failed-request hook can be set through one, and a
    // failed ping goes to onError without a retry.
    auto core = std::make_shared<CloudCore>(std::move(transport));
    if (!failure.empty()) {
        // When Setup returns, the posted pump is the owner that keeps this core until the error
        // has been given.
        core->Later([onError = std::move(onError), failure] {
            BackendError error;
            error.code = ErrorCode::NetworkError;
            error.info = failure;
            if (onError) Guard([&] { onError(error); });
        });
        return;
    }
    // The service must answer before the cloud counts as set up.
    core->Call(
        "ping", JsonValue::MakeObject(),
        [weak = std::weak_ptr<CloudCore>(core), onSuccess = std::move(onSuccess)](const JsonValue&) {
            Cloud cloud;
            // The first lasting handle of the core. If onSuccess keeps no copy of the Cloud, the
            // core can go once the current pump has finished.
            cloud.core_ = weak.lock();
            if (cloud.core_ && onSuccess) onSuccess(cloud);
        },
        std::move(onError));
}

void BackendClient::SetUnhandledErrorHook(std::function<void(const std::exception&)> hook) {
    // Without a current host there is nowhere to keep the hook and it is dropped, so it has to be
    // set while a host is current.
    if (std::function<void(const std::exception&)>* current = UnhandledHook()) *current = std::move(hook);
}

} // namespace Engine::Backend
