/*
 * Keeps a per-game table of named social implementations and the one in use, and supplies the
 * configured local player as one of them. Table, choice and account hang on the current Host, so
 * each call looks them up again. Activate first makes the local account, whose constructor
 * registers itself, then searches the table; until a name is activated, Active hands out an object
 * that refuses. The account's sign-in and report answers go through Answer, which queues them on
 * the host.
 */
#include "Engine/services/social/LocalGameAccount.h"

#include "Engine/loop/Host.h"
#include "Engine/platform/DeploymentSettings.h"

#include <map>

namespace Engine {

namespace {

// Refuses every sign-in: what the game gets when no implementation was activated.
class DefaultSocialPlatform : public ISocialPlatform {
public:
    void Authenticate(std::function<void(bool)> onDone) override {
        if (onDone) onDone(false);
    }
    bool Authenticated() const override { return false; }
    std::string UserId() const override { return {}; }
    std::string UserName() const override { return {}; }
    bool Underage() const override { return false; }
    void ReportScore(std::int64_t, std::string_view, std::function<void(bool)> onDone) override {
        if (onDone) onDone(false);
    }
    void ReportProgress(std::string_view, double, std::function<void(bool)> onDone) override {
        if (onDone) onDone(false);
    }
};

// Stateless, so one serves the process.
DefaultSocialPlatform& Refusing() {
    static DefaultSocialPlatform refusing;
    return refusing;
}

struct SocialState {
    ISocialPlatform* active = nullptr;
    // Holds plain pointers that it does not own. The transparent comparison lets find take a
    // string_view without building a string.
    std::map<std::string, ISocialPlatform*, std::less<>> registered;
};

// The running game's choice; without a game none is active.
SocialState* State() {
    Host* host = Host::CurrentOrNull();
    return host != nullptr ? &host->Attached<SocialState>() : nullptr;
}

} // namespace

// Gives a usable object even with no game or no choice, so callers need no null check.
ISocialPlatform& Social::Active() {
    SocialState* state = State();
    return state != nullptr && state->active != nullptr ? *state->active : Refusing();
}

bool Social::Activate(std::string_view name) {
    // Tested first because Instance needs a running game; it also means State below is not null.
    if (Host::CurrentOrNull() == nullptr) return false;
    LocalGameAccount::Instance(); // makes sure the local account is registered
    SocialState& state = *State();
    const auto it = state.registered.find(name);
    // An unknown name leaves the earlier choice in place.
    if (it == state.registered.end()) return false;
    state.active = it->second;
    return true;
}

void Social::Register(std::string_view name, ISocialPlatform* platform) {
    SocialState* state = State();
    if (state == nullptr) return;
    if (platform != nullptr) {
        state->registered[std::string(name)] = platform;
    } else if (const auto it = state->registered.find(name); it != state->registered.end()) {
        // Compared while the entry still exists; without this, Active would go on returning an
        // implementation whose name was taken away.
        if (state->active == it->second) state->active = nullptr;
        state->registered.erase(it);
    }
}

LocalGameAccount& LocalGameAccount::Instance() { return Host::CurrentAttached<LocalGameAccount>(); }

// The last two values make the account not underage and its sign-ins succeed.
LocalGameAccount::LocalGameAccount()
    : account_{DeploymentSettings::Get("gameServices.accountId", "local-player"),
               DeploymentSettings::Get("gameServices.accountName", "Player"), false, true} {
    Social::Register(kPlatformName, this);
}

// Swapping the account signs the player out, so id and name read empty until the next sign-in is
// answered. The request count and the reports stay.
void LocalGameAccount::Configure(Account account) {
    account_ = std::move(account);
    authenticated_ = false;
}

// With a host the work runs later; without one it runs before this returns. Queued work holds this
// pointer, so the account must still exist when it runs.
void LocalGameAccount::Answer(std::function<void()> work) {
    if (Host* host = Host::CurrentOrNull()) {
        host->Post(std::move(work));
    } else {
        work();
    }
}

void LocalGameAccount::Authenticate(std::function<void(bool success)> onDone) {
    ++signInRequests_;
    Answer([this, onDone = std::move(onDone)] {
        // Read when the answer runs, so a Configure made after the request still decides it. The
        // flag is set before the callback, which can therefore already read the user id.
        authenticated_ = account_.signInSucceeds;
        if (onDone) onDone(authenticated_);
    });
}

void LocalGameAccount::ReportScore(std::int64_t score, std::string_view board,
                                   std::function<void(bool)> onDone) {
    // Recorded at once, signed in or not; only the answer depends on sign-in. A score is kept as a
    // double, exact up to 2^53.
    reports_.push_back({std::string(board), static_cast<double>(score)});
    Answer([this, onDone = std::move(onDone)] {
        if (onDone) onDone(authenticated_);
    });
}

void LocalGameAccount::ReportProgress(std::string_view achievement, double progress,
                                      std::function<void(bool)> onDone) {
    // Goes in the same list as scores, so Reports shows both kinds in call order.
    reports_.push_back({std::string(achievement), progress});
    Answer([this, onDone = std::move(onDone)] {
        if (onDone) onDone(authenticated_);
    });
}

} // namespace Engine
