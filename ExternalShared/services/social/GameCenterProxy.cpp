/*
 * Signs the player in through the active social platform and answers questions about the account.
 * InitializePlugin activates the platform before the silent sign-in, since every later call goes
 * to whichever platform is active. The two Login overloads share the state's flags, but only the
 * silent-flag one uses the stored callback and is limited to one attempt. In editor mode the
 * identity comes from fixed values instead of the platform.
 */
#include "ExternalShared/services/social/GameCenterProxy.h"

#include "Engine/core/Log.h"
#include "Engine/platform/DeploymentSettings.h"
#include "Engine/services/social/SocialPlatform.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"

namespace {

// An id of 5 characters is refused and one of 6 is accepted.
constexpr std::size_t kShortestUsableId = 6;

struct ProxyState {
    std::function<void(bool)> onLoggedIn;
    bool s_IsLoggingIn = false;
    bool isAuthenticationSuccess = false;
    bool alreadyAuthenticated = false;
    bool editor = false;
    int pauseHandler = 0; // the application-pause subscription, 0 when none
};

ProxyState& State() { return FrameworkStatics::StateOf<GameCenterProxy, ProxyState>(); }

bool UsableId() {
    Engine::ISocialPlatform& platform = Engine::Social::Active();
    return platform.Authenticated() && platform.UserId().size() >= kShortestUsableId;
}

} // namespace

std::string GameCenterProxySettings::GooglePlayId() {
    return Engine::DeploymentSettings::Get("gameServices.googlePlayId");
}

void GameCenterProxy::InitializePlugin() {
    OverrideDefaultSocialInterface();
    Login(true);
}

void GameCenterProxy::OverrideDefaultSocialInterface() {
    if (!Engine::Social::Activate(PluginPlatformName))
        Engine::Log::Error("Cant find google play games platform!!!!");
}

void GameCenterProxy::Login(bool silent) {
    ProxyState& state = State();
    // A second call during a sign-in starts nothing; the stored callback gets the result of the
    // one under way.
    if (state.s_IsLoggingIn) return;
    if (IsAuthenticated()) {
        if (state.onLoggedIn) state.onLoggedIn(true);
        return;
    }
    if (!state.alreadyAuthenticated) {
        // Set before the call, because the answer clears it and may arrive before Authenticate
        // returns.
        state.s_IsLoggingIn = true;
        Engine::Social::Active().Authenticate([](bool success) {
            ProxyState& s = State();
            // In editor mode any answer counts as success, and IsAuthenticated then relies on this
            // flag alone.
            s.isAuthenticationSuccess = s.editor ? true : success;
            s.s_IsLoggingIn = false;
            // The callback is taken out and the flags are settled before it runs, so it can store
            // a new callback or call Login without its change being overwritten.
            std::function<void(bool)> callback = std::move(s.onLoggedIn);
            s.onLoggedIn = nullptr;
            s.alreadyAuthenticated = true;
            if (callback) callback(s.isAuthenticationSuccess);
        });
        return;
    }
    // Reached when the one attempt is used up and there is still no usable id. A silent caller
    // hears false; a call that is not silent ends without an answer.
    if (silent && state.onLoggedIn) state.onLoggedIn(false);
}

void GameCenterProxy::Login(std::function<void(bool)> onFinish) {
    // Asks the platform each time, even after the start-up attempt, and leaves the stored callback
    // and alreadyAuthenticated alone.
    Engine::Social::Active().Authenticate([onFinish = std::move(onFinish)](bool success) {
        ProxyState& s = State();
        s.isAuthenticationSuccess = s.editor ? true : success;
        s.s_IsLoggingIn = false;
        // The platform may report success with an id that is too short; UserID is then empty and
        // the caller gets false.
        if (onFinish) onFinish(s.isAuthenticationSuccess && !UserID().empty());
    });
}

bool GameCenterProxy::IsAuthenticated() {
    return State().editor ? State().isAuthenticationSuccess : UsableId();
}

std::string GameCenterProxy::UserID() {
    if (State().editor) return std::string(GameCenterProxySettings::EditorUserID);
    return UsableId() ? Engine::Social::Active().UserId() : std::string();
}

std::string GameCenterProxy::UserName() {
    if (State().editor) return std::string(GameCenterProxySettings::EditorUserName);
    return UsableId() ? Engine::Social::Active().UserName() : std::string();
}

bool GameCenterProxy::Underage() {
    // Unlike the id and the name, this asks the platform without first checking for a usable id.
    return State().editor ? GameCenterProxySettings::EditorUnderage : Engine::Social::Active().Underage();
}

bool GameCenterProxy::IsLoggingIn() { return State().s_IsLoggingIn; }
bool GameCenterProxy::IsAuthenticationSuccess() { return State().isAuthenticationSuccess; }
bool GameCenterProxy::AlreadyAuthenticated() { return State().alreadyAuthenticated; }
std::function<void(bool)>& GameCenterProxy::OnLoggedIn() { return State().onLoggedIn; }

void GameCenterProxy::ReportScore(std::int64_t score, std::string_view leaderboardID) {
    ReportScore(score, leaderboardID, nullptr);
}

void GameCenterProxy::ReportScore(std::int64_t score, std::string_view leaderboardID,
                                  std::function<void(bool)> callback) {
    Engine::Social::Active().ReportScore(score, leaderboardID, std::move(callback));
}

void GameCenterProxy::ReportProgress(std::string_view achievementID, float progress,
                                     std::function<void(bool)> callback) {
    Engine::Social::Active().ReportProgress(achievementID, progress, std::move(callback));
}

void GameCenterProxy::OnApplicationPause(bool paused) {
    // A pause keeps the subscription, so the resume that follows still reaches this handler.
    if (paused) return;
    Login(true);
    CoroutineHandler::OnApplicationPauseEvent().Remove(State().pauseHandler);
    // Back to 0 so that SubscribeOnApplicationPause can subscribe again; each subscription serves
    // one resume.
    State().pauseHandler = 0;
}

void GameCenterProxy::SubscribeOnApplicationPause() {
    ProxyState& state = State();
    // A handle other than 0 means already subscribed, which prevents a second sign-in per resume.
    if (state.pauseHandler != 0) return;
    state.pauseHandler = CoroutineHandler::OnApplicationPauseEvent().Add(&GameCenterProxy::OnApplicationPause);
}

#ifdef DEVELOPMENT_BUILD
void GameCenterProxy::SetEditorModeForTests(bool editor) { State().editor = editor; }
#endif
