#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Fixed values of the game-services proxy. The game-services application id is a deployment
// value, read from the deployment settings ("gameServices.googlePlayId").
struct GameCenterProxySettings {
    static constexpr bool MockEditorAuthenticate = true;
    static constexpr std::string_view EditorUserName = "Pelko";
    static constexpr std::string_view EditorUserID = "Pelkorush";
    static constexpr bool EditorUnderage = false;
    static constexpr bool AutoSignIn = true;
    static constexpr std::string_view AmazonId = "";
    static constexpr int AndroidPlatform = 0;
    static constexpr bool Enabled = true;
    static constexpr bool AllowedInEditor = true;
    static std::string GooglePlayId();
};

// The framework's proxy of the platform game-services account: activates the platform's
// implementation, signs the player in silently at start-up, and offers the player's id and
// name to the back-end login. A platform id of 5 characters or fewer counts as no sign-in.
//
// The editor's stand-in identity (always signed in as EditorUserID) exists only in
// development builds, switched on by tests; a shipped game never signs every install into one
// shared account.
class GameCenterProxy {
public:
    // The name the plugin's platform implementation is registered under.
    static constexpr std::string_view PluginPlatformName = "LocalGamesPlatform";
    static constexpr std::string_view ProviderName = "Google Play";
    static constexpr std::string_view DeviceType = "Android";
    // The build symbols that switch the two game-services plugins on; nothing reads them at run
    // time.
    static constexpr std::string_view GooglePlayGamesSymbol = "QUABB_GOOGLE_PLAY_GAMES";
    static constexpr std::string_view AmazonGamesSymbol = "QUABB_AMAZON_GAMES";

    // Start-up entry after the first scene: activate the platform, then sign in silently.
    static void InitializePlugin();
    static void StartPlugin() { InitializePlugin(); }
    static void OverrideDefaultSocialInterface();

    static void Login(bool silent);
    // A sign-in of its own for the back-end login. `onFinish` gets true only when the player
    // is signed in with a usable id, so an empty id never reaches the back end.
    static void Login(std::function<void(bool)> onFinish);
    static void SignOut() {}

    static bool IsAuthenticated();
    static std::string UserID();
    static std::string UserName();
    static bool Underage();
    static bool IsLoggingIn();
    static bool IsAuthenticationSuccess();
    static bool AlreadyAuthenticated();

    // The start-up sign-in's callback; cleared after the first attempt ends.
    static std::function<void(bool)>& OnLoggedIn();

    static void ReportScore(std::int64_t score, std::string_view leaderboardID);
    static void ReportScore(std::int64_t score, std::string_view leaderboardID,
                            std::function<void(bool)> callback);
    static void ReportProgress(std::string_view achievementID, float progress,
                               std::function<void(bool)> callback);

    // On a resume (not paused) signs in silently, then leaves the application-pause event.
    // Nothing subscribes it in the game.
    static void OnApplicationPause(bool paused);
    // Puts OnApplicationPause on the routine host's application-pause event.
    static void SubscribeOnApplicationPause();

#ifdef DEVELOPMENT_BUILD
    static void SetEditorModeForTests(bool editor);
#endif
};
