/*
 * Signs players in by login or by resumed session and remembers them. Both calls first let Refused
 * turn away a cloud that is not set up. On success they pass the player to Keep and only then run
 * the caller's callback, so CurrentGamer and Gamers are already up to date inside it. The current
 * player and the list share one HelperState.
 */
#include "ExternalShared/services/backend/CotcLoginHelper.h"

#include "ExternalShared/runtime/FrameworkStatics.h"

#include <algorithm>

namespace {

struct HelperState {
    std::optional<Engine::Backend::Gamer> current;
    std::vector<Engine::Backend::Gamer> gamers;
};

HelperState& State() { return FrameworkStatics::StateOf<CotcLoginHelper, HelperState>(); }

// Keeps the player in the list, once per id; a player signed in again replaces its old handle.
void Keep(const Engine::Backend::Gamer& gamer) {
    HelperState& state = State();
    auto same = std::find_if(state.gamers.begin(), state.gamers.end(),
                             [&](const Engine::Backend::Gamer& kept) { return kept.GamerId() == gamer.GamerId(); });
    if (same != state.gamers.end())
        *same = gamer;
    else
        state.gamers.push_back(gamer);
    // Filled only while empty, so a second player who signs in joins the list without taking over.
    if (!state.current) state.current = gamer;
}

// True means the caller must stop: the error has already been reported, before the login call
// returns.
bool Refused(const Engine::Backend::Cloud& cloud, const CotcLoginHelper::Failure& onError) {
    if (cloud.IsSet()) return false;
    if (onError)
        onError(Engine::Backend::BackendError{Engine::Backend::ErrorCode::NotSetUp, 0,
                                              "the cloud is not set up", std::nullopt});
    return true;
}

} // namespace

void CotcLoginHelper::LoginGameCenter(const Engine::Backend::Cloud& cloud, const std::string& id, Success onSuccess,
                                      Failure onError, const std::string& secret, const std::string& displayName) {
    if (Refused(cloud, onError)) return;
    // displayName is copied into the callback, since the caller's string may be gone when the
    // answer comes.
    cloud.Login(
        GameCenterNetwork, id, secret,
        [onSuccess = std::move(onSuccess), displayName](const Engine::Backend::Gamer& gamer) {
            Keep(gamer);
            if (!displayName.empty()) {
                Engine::JsonValue profile = Engine::JsonValue::MakeObject();
                profile.Set("displayName", displayName);
                gamer.SetProfile(std::move(profile), nullptr, nullptr);
            }
            if (onSuccess) onSuccess(gamer);
        },
        [onError](const Engine::Backend::BackendError& error) {
            if (onError) onError(error);
        });
}

void CotcLoginHelper::Backend_ResumeSession(const Engine::Backend::Cloud& cloud, const std::string& id,
                                            const std::string& secret, Success onSuccess, Failure onError) {
    if (Refused(cloud, onError)) return;
    cloud.ResumeSession(
        id, secret,
        [onSuccess = std::move(onSuccess)](const Engine::Backend::Gamer& gamer) {
            Keep(gamer);
            if (onSuccess) onSuccess(gamer);
        },
        [onError](const Engine::Backend::BackendError& error) {
            if (onError) onError(error);
        });
}

const Engine::Backend::Gamer* CotcLoginHelper::CurrentGamer() {
    const HelperState& state = State();
    // The pointer leads into the shared state, so after SwitchActiveGamer it shows the new player.
    // Copy the Gamer to hold on to a particular one.
    return state.current ? &*state.current : nullptr;
}

// A new sign-in can move the elements, so pointers into the list must not be kept across one.
const std::vector<Engine::Backend::Gamer>& CotcLoginHelper::Gamers() { return State().gamers; }

void CotcLoginHelper::SwitchActiveGamer(const Engine::Backend::Gamer& gamer) {
    Keep(gamer);
    // Keep sets the current player only when there is none, so the switch itself happens here.
    State().current = gamer;
}
