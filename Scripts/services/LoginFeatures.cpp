/*
 * Signs the player in at start-up, reconciles the saved record with its cloud copy and fetches
 * maps that the online manifest lists as new or newer. Initialize raises the wait flags and hooks
 * the cloud events; a ready cloud leads to a session resume or a Game Center login, and a success
 * reads the cloud record, merges it and installs the result through QuabbDataController. The
 * failure handlers end the login as well and install the local record instead. The methods share
 * one LoginState, whose mergeDone flag gates writes to the cloud. Maps download one after another,
 * and each success goes into the stored manifest.
 */
#include "Scripts/services/LoginFeatures.h"

#include "Engine/json/EngineJson.h"
#include "Engine/platform/DeploymentSettings.h"
#include "Engine/platform/Preferences.h"
#include "Engine/platform/SafeFile.h"
#include "Engine/resources/Resources.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "ExternalShared/services/backend/CotcLeaderboardHelper.h"
#include "ExternalShared/services/social/GameCenterProxy.h"
#include "Scripts/app/ComponentSettings.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/QuabbData.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/services/CloudFeatures.h"
#include "Scripts/services/DebugLogs.h"
#include "Scripts/services/LogoWaitFlags.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace Quabb {

namespace {

using Engine::Backend::BackendError;
using Engine::Backend::Gamer;

// One instance serves all the static methods. Reach it through State(), which makes sure that the
// built-in handlers are in their lists.
struct LoginState {
    Gamer gamer;
    CallbackList<const Gamer&> loggedIn;
    CallbackList<> loggedOut;
    CallbackList<> loginEnded;
    // Latches the first EndLogin, so later calls do not raise the event again. The trailing
    // underscore sets it apart from the callback list of the same name.
    bool loginEnded_ = false;
    // Set after a merge, or when the service reports that it has no saved record. While it is
    // false, WriteCloudCopy sends nothing.
    bool mergeDone = false;
    // The text of the saved record the cloud holds as far as this run knows: its copy as read
    // at the login, or the last one sent. None when unknown (no copy, a failed write).
    std::optional<std::string> cloudCopy;
    // Makes a second Initialize return before it adds its cloud handlers again.
    bool initialized = false;
    bool handlersAdded = false;
};

// Adds the two credential handlers on first access, whichever method that comes from. The event
// accessors pass through here too, so these handlers stand in the lists before any that other code
// adds.
LoginState& State() {
    LoginState& state = FrameworkStatics::StateOf<LoginFeatures, LoginState>();
    if (!state.handlersAdded) {
        state.handlersAdded = true;
        state.loggedIn.Add(&LoginFeatures::OnGamerLoggedIn);
        state.loggedOut.Add(&LoginFeatures::OnGamerLoggedOut);
    }
    return state;
}

const std::string& Tag() {
    static const std::string tag = DebugLogs::Tag("LoginFeatures");
    return tag;
}

// The kept secret: the protected store first; a copy that an older run left among the plain
// preferences moves into the protected store.
std::string KeptSecret() {
    const std::string_view key = LoginFeatures::gamerSecretPrefKey;
    if (std::optional<std::string> secret = Engine::ProtectedStore::Find(key)) return *secret;
    std::optional<std::string> plain = Engine::Preferences::Find(key);
    // An empty result means that no secret is kept, which makes the automatic login choose Game
    // Center over a resume.
    if (!plain) return {};
    // The plain copy goes only once the protected store has taken the secret. If that write fails,
    // the copy stays and the next call tries the move again.
    if (Engine::ProtectedStore::Set(key, *plain)) Engine::Preferences::DeleteKey(key);
    return *plain;
}

// A record without a level list counts as zero levels, so it compares like one whose list is
// empty.
int LevelCount(const QuabbData& record) {
    return record.CompletedLevels ? static_cast<int>(record.CompletedLevels->size()) : 0;
}

// A map counts as present when it was downloaded or when it ships with the game's resources. The
// error_code overload turns a file system error into "not there" instead of an exception.
bool MapPresent(int id) {
    std::error_code error;
    if (std::filesystem::is_regular_file(MapController::DownloadedMapPath(id), error)) return true;
    return Engine::Resources::LoadText(MapController::GetMapPath(id)).has_value();
}

// Records a downloaded map's entry in the stored manifest, so a map that failed keeps the
// version that is really on the device.
void RecordDownloaded(const MapManifestInfo& entry) {
    std::shared_ptr<MapManifest> stored = StorageManager::Data<MapManifest>();
    // Replaces the entry with the same MapID in place and appends only an unknown one, so repeated
    // downloads of a map do not pile up entries.
    auto found = std::find_if(stored->Info.begin(), stored->Info.end(),
                              [&entry](const MapManifestInfo& info) { return info.MapID == entry.MapID; });
    if (found != stored->Info.end()) {
        *found = entry;
    } else {
        stored->Info.push_back(entry);
    }
    StorageManager::Set<MapManifest>(stored, true);
}

} // namespace

// A record sent by WriteCloudCopy comes back as a text value that itself holds JSON. Dumping that
// would quote and escape it, so {"a":1} would parse as a string and fail the object checks of the
// callers.
std::string ValueText(const Engine::JsonValue& value) {
    return value.IsString() ? value.AsString() : value.Dump();
}

// This is a reference into the shared state, so it follows a later login instead of keeping the
// player it was taken for.
const Gamer& LoginFeatures::gamer() { return State().gamer; }
CallbackList<const Gamer&>& LoginFeatures::Event_GamerLoggedIn() { return State().loggedIn; }
CallbackList<>& LoginFeatures::Event_GamerLoggedOut() { return State().loggedOut; }
CallbackList<>& LoginFeatures::Event_LoginEnded() { return State().loginEnded; }
bool LoginFeatures::HasLoginEnded() { return State().loginEnded_; }

void LoginFeatures::Initialize() {
    LoginState& state = State();
    if (state.initialized) return;
    state.initialized = true;
    // Both flags go up before the cloud starts. Raised afterwards, they could overwrite a clearing
    // done by an answer that came at once, and the logo scene would wait on.
    LogoWaitFlags::isWaitingForMapDownload = true;
    LogoWaitFlags::isWaitingForLogin = true;
    CloudFeatures::Event_CloudInitialized().Add([](const Engine::Backend::Cloud&) {
        // The logged-in and logged-out handlers are in their lists from the start.
        Handling_AutoLoginGameCenter();
    });
    // Without a cloud neither the download nor the login can end by itself: end both now and
    // go on with the local record.
    CloudFeatures::Event_CloudInitializeFailed().Add([](const ExceptionError&) {
        LogoWaitFlags::isWaitingForMapDownload = false;
        EndLogin();
        InstallLocalRecord({});
    });
    // Comes last, so that both handlers are in place even if the cloud answers during this call.
    CloudFeatures::Handling_InitializeCloud();
}

// Being logged in takes both a ready cloud and a player with an id. Pass false for verbose where a
// missing login is a normal case and should not be logged.
bool LoginFeatures::IsGamerLoggedIn(bool verbose) {
    if (!CloudFeatures::IsCloudInitialized(verbose)) return false;
    if (!State().gamer.GamerId().empty()) return true;
    if (verbose) DebugLogs::LogError(Tag() + "No gamer is logged in: call one of the login methods first");
    return false;
}

void LoginFeatures::Handling_AutoLoginGameCenter() {
    const std::string id = Engine::Preferences::GetString(gamerIDPrefKey);
    const std::string secret = KeptSecret();
    // A resume needs both the id and the secret. If either is missing, the login starts afresh
    // with Game Center.
    if (!id.empty() && !secret.empty()) {
        Backend_ResumeSession(id, secret, &LoginFeatures::Login_OnSuccess, &LoginFeatures::Login_OnError);
    } else {
        Backend_LoginGameCenter(&LoginFeatures::Login_OnSuccess, &LoginFeatures::Login_OnError);
    }
}

void LoginFeatures::Backend_ResumeSession(const std::string& gamerID, const std::string& gamerSecret,
                                          GamerCallback onSuccess, ErrorCallback onError) {
    if (!CloudFeatures::IsCloudInitialized(true)) {
        if (onError) onError(ExceptionTools::NotInitializedCloud());
        return;
    }
    CloudFeatures::cloud().ResumeSession(
        gamerID, gamerSecret,
        [onSuccess](const Gamer& resumed) {
            DebugLogs::LogVerbose(Tag() + "ResumeSession success ›› Logged In Gamer: " + resumed.ToString());
            // The player is stored before the callbacks run, so code they call already finds it
            // through gamer() and IsGamerLoggedIn.
            State().gamer = resumed;
            // For the automatic login this starts the read of the cloud record and ends the login;
            // the event after it then stores the id and secret for the next start.
            if (onSuccess) onSuccess(resumed);
            State().loggedIn.Invoke(State().gamer);
        },
        [](const BackendError& error) {
            // A session that does not resume is only logged at this point. The Game Center login
            // then takes over with the standard login handlers, so an expired session does not
            // leave the player signed out.
            ExceptionTools::LogCotcException("LoginFeatures", "ResumeSession", error);
            Backend_LoginGameCenter(&LoginFeatures::Login_OnSuccess, &LoginFeatures::Login_OnError);
        });
}

// Works in two steps: the device signs in to Game Center, then the back end turns that user id and
// the network secret into a Gamer. The callbacks are kept by value inside the nested handlers
// because the answers can come after this method has returned.
void LoginFeatures::Backend_LoginGameCenter(GamerCallback onSuccess, ErrorCallback onError) {
    if (!CloudFeatures::IsCloudInitialized(true)) {
        if (onError) onError(ExceptionTools::NotInitializedCloud());
        return;
    }
    GameCenterProxy::Login([onSuccess = std::move(onSuccess), onError = std::move(onError)](bool signedIn) {
        // An account without a usable id counts as no sign-in, so no two players share one
        // back-end account.
        if (!signedIn || GameCenterProxy::UserID().empty()) {
            Login_OnError(ExceptionError("Login Error", "Unable to login to GameCenter."));
            return;
        }
        const std::string networkSecret = Engine::DeploymentSettings::Get("backend.network.gamecenter");
        CloudFeatures::cloud().Login(
            "gamecenter", GameCenterProxy::UserID(), networkSecret,
            [onSuccess, onError](const Gamer& loggedIn) {
                if (loggedIn.GamerId().empty()) {
                    // A success without a player would leave the login open for ever.
                    if (onError) onError(ExceptionError(std::string(ExceptionTools::unknownExceptionType),
                                                        "the login answered without a player"));
                    return;
                }
                DebugLogs::LogVerbose(Tag() + "LoginGamecenter success ›› Logged In Gamer: " + loggedIn.ToString());
                State().gamer = loggedIn;
                if (onSuccess) onSuccess(loggedIn);
                State().loggedIn.Invoke(State().gamer);
                // The display name goes out after the login is complete and without callbacks, so
                // a failed profile update does not affect the login.
                Engine::JsonValue profile = Engine::JsonValue::MakeObject();
                profile.Set("displayName", GameCenterProxy::UserName());
                State().gamer.SetProfile(std::move(profile), nullptr, nullptr);
            },
            [onError](const BackendError& error) {
                if (onError) {
                    onError(ExceptionTools::GetExceptionError(error));
                } else {
                    ExceptionTools::LogCotcException("LoginFeatures", "LoginAnonymously", error);
                }
            });
    });
}

void LoginFeatures::Login_OnError(const ExceptionError& error) {
    // A cloud that was never set up is a known way to arrive here and is not logged as an
    // unhandled error.
    if (error.type != ExceptionTools::notInitializedCloudErrorType)
        DebugLogs::LogError(Tag() + "An unhandled error occured ›› " + error.ToString());
    // The game goes on without a player: the wait flag is cleared and the local record takes
    // effect. The empty id passed below leaves the record's CloudID as it was.
    EndLogin();
    InstallLocalRecord({});
}

// Stores the pair that the next start's resume reads: the id in the preferences, the secret in the
// protected store.
void LoginFeatures::OnGamerLoggedIn(const Gamer& loggedIn) {
    Engine::Preferences::SetString(gamerIDPrefKey, loggedIn.GamerId());
    if (Engine::ProtectedStore::Set(gamerSecretPrefKey, loggedIn.GamerSecret()))
        Engine::Preferences::DeleteKey(gamerSecretPrefKey); // no plain copy stays behind
}

// The secret is removed from both stores. A plain copy left behind would be found by KeptSecret at
// the next start and moved back into the protected store.
void LoginFeatures::OnGamerLoggedOut() {
    Engine::Preferences::DeleteKey(gamerIDPrefKey);
    Engine::Preferences::DeleteKey(gamerSecretPrefKey);
    Engine::ProtectedStore::Delete(gamerSecretPrefKey);
}

// Clears the wait flag on each call but raises the event on the first one only, so several paths
// may end the same login.
void LoginFeatures::EndLogin() {
    LogoWaitFlags::isWaitingForLogin = false;
    LoginState& state = State();
    if (state.loginEnded_) return;
    // Set before the event, so a handler that asks HasLoginEnded gets true and one that leads back
    // here does not raise the event twice.
    state.loginEnded_ = true;
    state.loginEnded.Invoke();
}

void LoginFeatures::InstallLocalRecord(const std::string& signedInId) {
    std::shared_ptr<QuabbData> local = StorageManager::Data<QuabbData>();
    // A record without an owner is claimed for the signed-in player. A CloudID that is already
    // there stays, even when it names another player, so that MergeRecords can still tell the two
    // apart.
    if (!signedInId.empty() && (!local->CloudID || local->CloudID->empty())) local->CloudID = signedInId;
    QuabbDataController::SetData(local);
}

// ---- the saved record's cloud copy ----

void LoginFeatures::Login_OnSuccess(const Gamer& loggedIn) {
    // Both handlers hold their own copy of the player, since the answer may come after the
    // reference has gone.
    loggedIn.GetValue(
        std::string(privateDomain), std::string(savedDataKey),
        [loggedIn](const Engine::JsonValue& value) { OnSavedData(loggedIn, value); },
        [loggedIn](const BackendError& error) {
            OnSavedDataFailed(loggedIn, ExceptionTools::GetExceptionError(error));
        });
    // The login ends without waiting for the cloud record. A handler of the login-ended event must
    // therefore not count on the merged record being installed already.
    EndLogin();
}

void LoginFeatures::OnSavedData(const Gamer& loggedIn, const Engine::JsonValue& value) {
    const std::optional<Engine::JsonValue> parsed = Engine::JsonValue::Parse(ValueText(value));
    auto cloud = std::make_shared<QuabbData>();
    // Text that does not parse, or that holds anything but an object, is refused before it is read
    // into a record.
    bool readable = parsed && parsed->IsObject();
    if (readable) {
        try {
            Engine::EngineJson::FromJsonInto(ValueText(value), *cloud);
        } catch (const std::exception& error) {
            DebugLogs::LogWarning(std::string("The cloud copy of the saved record does not read: ") +
                                  error.what());
            // The exception may have left the record half filled, so it must not reach the merge.
            readable = false;
        }
    }
    if (!readable) {
        // This error type is not the "key not found" one, so the failure path does not open the
        // gate for writing, and the unreadable copy in the cloud is left alone.
        OnSavedDataFailed(loggedIn, ExceptionError(std::string(ExceptionTools::unknownExceptionType),
                                                   "the cloud copy is not a saved record"));
        return;
    }
    // Keeps the text as it was received, before Sanitize and the merge. If either changes the
    // record, its text differs from this one and the next WriteCloudCopy sends it.
    State().cloudCopy = ValueText(value);
    cloud->Sanitize();
    const std::shared_ptr<QuabbData> local = StorageManager::Data<QuabbData>();
    std::shared_ptr<QuabbData> kept = MergeRecords(*cloud, *local, loggedIn.GamerId());
    // Set before SetData, so that a save made in the course of that call already passes the gate.
    State().mergeDone = true;
    QuabbDataController::SetData(std::move(kept));
}

void LoginFeatures::OnSavedDataFailed(const Gamer& loggedIn, const ExceptionError& error) {
    // A service that has no copy yet may get this one; after any other failure the cloud's copy
    // is unknown and must not be overwritten this run.
    State().cloudCopy.reset();
    if (error.type == ExceptionTools::keyNotFoundErrorType) State().mergeDone = true;
    InstallLocalRecord(loggedIn.GamerId());
}

std::shared_ptr<QuabbData> LoginFeatures::MergeRecords(const QuabbData& cloud, const QuabbData& local,
                                                      const std::string& cloudId) {
    // A local record of another back-end player is not mixed into this player's progress.
    if (local.CloudID && !local.CloudID->empty() && *local.CloudID != cloudId) {
        auto kept = std::make_shared<QuabbData>(cloud);
        kept->CloudID = cloudId;
        return kept;
    }
    // The side with more levels is the base and supplies the fields that are not merged below; a
    // tie goes to the cloud. With 12 cloud levels and 15 local ones the local record is the base,
    // with 12 and 12 the cloud's. The base is copied, so neither input changes.
    const bool cloudWins = LevelCount(cloud) >= LevelCount(local);
    auto kept = std::make_shared<QuabbData>(cloudWins ? cloud : local);
    const QuabbData& other = cloudWins ? local : cloud;
    if (other.CompletedLevels) {
        // Happens only when both sides have no levels, because the base has at least as many as
        // the other. The list must still exist before the next line takes a reference to it.
        if (!kept->CompletedLevels) kept->CompletedLevels = std::vector<QuabbLevel>{};
        std::vector<QuabbLevel>& levels = *kept->CompletedLevels;
        // Each id's place in the kept list, so two long records merge in one pass each.
        std::unordered_map<int, std::size_t> placeOf;
        placeOf.reserve(levels.size() + other.CompletedLevels->size());
        // If an id occurs twice in the kept list, its first place stays in the table and receives
        // the merged values.
        for (std::size_t i = 0; i < levels.size(); ++i)
            placeOf.try_emplace(levels[i].ID, i);
        for (const QuabbLevel& level : *other.CompletedLevels) {
            // The place offered is the current end of the list, which is where a new level lands.
            // With kept ids 1 and 2 at places 0 and 1, an incoming 2 finds place 1 and is merged
            // there, while an incoming 5 gets place 2 and is appended. A second 5 would then find
            // place 2.
            auto [found, added] = placeOf.try_emplace(level.ID, levels.size());
            if (added) {
                levels.push_back(level);
            } else {
                // Score and stars are raised separately, so they may come from different runs: 900
                // points with 1 star and 700 points with 3 stars give 900 points and 3 stars.
                QuabbLevel& mine = levels[found->second];
                mine.Score = std::max(mine.Score, level.Score);
                mine.Stars = std::max(mine.Stars, level.Stars);
            }
        }
    }
    // Joins the flags bit by bit, so a tutorial seen on either side counts as seen: 1 and 4 give
    // 5.
    kept->TutorialsSeen = cloud.TutorialsSeen | local.TutorialsSeen;
    // With a cloud best of 100 and a local one of 120, the result is 120 and a pending post. With
    // equal bests the local flag alone decides whether a post is pending.
    kept->EndlessBestScore = std::max(cloud.EndlessBestScore, local.EndlessBestScore);
    // A local best whose post is still pending stays pending even when the cloud has it too.
    kept->NeedPushEndlessScore = local.EndlessBestScore > cloud.EndlessBestScore || local.NeedPushEndlessScore;
    // The base may come from a record that never had an owner; from here on it belongs to the
    // signed-in player.
    if (!kept->CloudID || kept->CloudID->empty()) kept->CloudID = cloudId;
    return kept;
}

bool LoginFeatures::MayWriteCloudCopy() { return State().mergeDone; }

void LoginFeatures::WriteCloudCopy(const QuabbData& record) {
    if (!IsGamerLoggedIn(false) || !MayWriteCloudCopy()) return;
    LoginState& state = State();
    // The comparison below works on the serialized text, so a change in how a record is written
    // causes one new upload even if its values are the same.
    std::string text = Engine::EngineJson::ToJson(record);
    // A record the cloud already holds is not sent again: every start saves it, and the
    // service would store the same bytes once more (and over a newer copy of another device).
    if (state.cloudCopy == text) return;
    // Noted before the service answers, so saving the same record again in the meantime sends
    // nothing. The copy must also be taken before the text is moved into the request.
    state.cloudCopy = text;
    // A failed write resets the known copy, so the next save sends the record again even if it has
    // not changed.
    state.gamer.SetValue(std::string(privateDomain), std::string(savedDataKey),
                         Engine::JsonValue(std::move(text)), nullptr,
                         [](const BackendError&) { State().cloudCopy.reset(); });
}

void LoginFeatures::PostPendingEndlessBest(const QuabbData& record) {
    if (!record.NeedPushEndlessScore || !IsGamerLoggedIn(false)) return;
    // The endless best goes to the first configured board, so the list must hold at least one.
    const CotcLeaderboardSetting& board = CotcProxySettings::Leaderboards()[0];
    CotcLeaderboardHelper::PostScore(State().gamer, record.EndlessBestScore, board.Name, board.Order(),
                                     [](const Engine::Backend::PostedScore&) {
                                         // The flag is cleared in the live record, and only once
                                         // the service has confirmed the post. After a failure it
                                         // stays set and a later call tries again.
                                         QuabbDataController::Data().NeedPushEndlessScore = false;
                                     });
}

// ---- maps ----

void LoginFeatures::DownloadMaps(std::function<void(int)> onMapDownload, std::function<void()> onFinish,
                                 std::function<void(int)> mapToDownloadCount) {
    // Both the end of the download chain and a failed manifest read come here, so a caller that
    // waits for onFinish is released either way. After a failed read it is the only callback.
    auto finish = [onFinish] {
        if (onFinish) onFinish();
    };
    GameVFSFeatures::Backend_GetValue(
        "MapManifest",
        [onMapDownload, finish, mapToDownloadCount](const Engine::JsonValue& value) {
            const std::string text = ValueText(value);
            const std::optional<Engine::JsonValue> parsed = Engine::JsonValue::Parse(text);
            auto online = std::make_shared<MapManifest>();
            bool usable = false;
            // The order of the tests matters: the entry list is looked up only once the value is
            // known to be an object.
            if (parsed && !parsed->IsObject()) {
                DebugLogs::LogError("Invalid online manifest!!!");
            } else if (parsed && (parsed->Find("a") == nullptr || !parsed->Find("a")->IsArray())) {
                DebugLogs::LogError("Invalid online manifest INFO!!!");
            } else if (parsed) {
                try {
                    Engine::EngineJson::FromJsonInto(text, *online);
                    // Reached only when the whole manifest was read. An exception leaves the flag
                    // false, and a half-filled manifest is then ignored.
                    usable = true;
                } catch (const std::exception& error) {
                    DebugLogs::LogError(std::string("Invalid online manifest: ") + error.what());
                }
            }
            // A manifest that cannot be used changes nothing: the local one keeps its maps.
            std::vector<MapManifestInfo> list;
            if (usable) list = MapsToDownload(*online, *StorageManager::Data<MapManifest>());
            // The count comes before the first download, and also when it is 0, so a progress
            // display knows its total from the start.
            if (mapToDownloadCount) mapToDownloadCount(static_cast<int>(list.size()));
            // An empty list takes the same way and finishes at once. The list is shared because
            // the later steps run after this handler has returned.
            DownloadMapsRecursive(0, std::make_shared<std::vector<MapManifestInfo>>(std::move(list)), finish,
                                  onMapDownload);
        },
        [finish](const ExceptionError&) { finish(); });
}

std::vector<MapManifestInfo> LoginFeatures::MapsToDownload(const MapManifest& online, const MapManifest& local) {
    std::vector<MapManifestInfo> list;
    std::vector<int> seen;
    // The cap limits how many online entries are looked at, not how many are fetched.
    const std::size_t limit = std::min(online.Info.size(), static_cast<std::size_t>(MapManifest::MaxMaps));
    for (std::size_t i = 0; i < limit; ++i) {
        const MapManifestInfo& entry = online.Info[i];
        // The first entry for an id wins. If map 7 is listed with version 2 and again with version
        // 3, only version 2 is considered.
        if (std::find(seen.begin(), seen.end(), entry.MapID) != seen.end()) continue;
        seen.push_back(entry.MapID);
        auto known = std::find_if(local.Info.begin(), local.Info.end(),
                                  [&entry](const MapManifestInfo& info) { return info.MapID == entry.MapID; });
        bool fetch = false;
        // A map that the local manifest does not know, or whose file is gone, is fetched without
        // any comparison of versions.
        if (known == local.Info.end() || !MapPresent(entry.MapID)) {
            fetch = true;
        } else {
            // An equal MapVersion is not enough, so a map that is up to date is not fetched again.
            fetch = CompareVersions(ComponentSettings::AppVersion, known->GameVersion) >= 0 &&
                    entry.MapVersion > known->MapVersion;
        }
        if (fetch) list.push_back(entry);
    }
    return list;
}

int LoginFeatures::CompareVersions(std::string_view left, std::string_view right) {
    // Cuts one part off the front of the text and returns its number. A part that does not start
    // with a digit counts as 0.
    auto next = [](std::string_view& text) {
        long long number = 0;
        std::size_t i = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // The cap keeps a long run of digits from overflowing; two parts beyond it compare as
            // equal.
            number = std::min(number * 10 + (text[i] - '0'), 1000000000LL);
            ++i;
        }
        while (i < text.size() && text[i] != '.') ++i; // a suffix such as "-a" is not compared
        // Skips the dot as well. Without one, the whole rest is removed, and the empty text lets
        // the loop below end.
        text.remove_prefix(i < text.size() ? i + 1 : i);
        return number;
    };
    // Runs until both texts are used up, and the shorter one supplies zeros. "0.9" against "0.11"
    // gives 0 and 0, then 9 below 11, so -1; "1.2" and "1.2.0" are equal.
    while (!left.empty() || !right.empty()) {
        const long long a = next(left);
        const long long b = next(right);
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

void LoginFeatures::DownloadMapsRecursive(std::size_t index,
                                          std::shared_ptr<std::vector<MapManifestInfo>> mapsToDownload,
                                          std::function<void()> onFinish, std::function<void(int)> onMapDownload) {
    if (index >= mapsToDownload->size()) {
        if (onFinish) onFinish();
        return;
    }
    const MapManifestInfo entry = (*mapsToDownload)[index];
    // Announced before the download starts, so the ids reported include maps that then fail.
    if (onMapDownload) onMapDownload(entry.MapID);
    // The next map starts only from this callback, which keeps the downloads one at a time and in
    // list order.
    DownloadMap(entry.MapID, [index, mapsToDownload, onFinish, onMapDownload, entry](bool written) {
        if (written) RecordDownloaded(entry);
        // Goes on after a failure too, so one bad map does not hold up the rest or the final
        // callback.
        DownloadMapsRecursive(index + 1, mapsToDownload, onFinish, onMapDownload);
    });
}

void LoginFeatures::DownloadMap(int id, std::function<void(bool)> onFinish) {
    GameVFSFeatures::Backend_GetValue(
        MapManifest::CreateKeyFromID(id),
        [id, onFinish](const Engine::JsonValue& value) {
            const std::string text = ValueText(value);
            std::string problem;
            bool written = false;
            // The text must parse as this map before it replaces the file, so a broken download
            // does not push out a copy that works.
            if (MapController::ParseMap(text, id, problem)) {
                written = Engine::SafeFile::Replace(MapController::DownloadedMapPath(id), text);
                if (!written) problem = "the file could not be written";
            }
            if (!written)
                DebugLogs::LogWarning(Tag() + "map " + std::to_string(id) + " is skipped (" + problem + ")");
            if (onFinish) onFinish(written);
        },
        [onFinish](const ExceptionError&) {
            if (onFinish) onFinish(false);
        });
}

// ---- game-wide values ----

void GameVFSFeatures::Backend_GetValue(const std::string& key,
                                       std::function<void(const Engine::JsonValue&)> onSuccess,
                                       std::function<void(const ExceptionError&)> onError,
                                       const std::string& domain) {
    // Needs a ready cloud but no signed-in player, so the maps can be read before or without a
    // login.
    if (!CloudFeatures::IsCloudInitialized(false)) {
        if (onError) onError(ExceptionTools::NotInitializedCloud());
        return;
    }
    CloudFeatures::cloud().GameValue(
        domain, key,
        [onSuccess](const Engine::JsonValue& value) {
            DebugLogs::LogVerbose(DebugLogs::Tag("GameVFSFeatures") + "GetValue success ›› Keys Values: " +
                                  value.Dump());
            if (onSuccess) onSuccess(value);
        },
        [onError](const BackendError& error) {
            // A caller that passes a handler takes over the error, and nothing is logged here;
            // without one, the log is its only trace.
            if (onError) {
                onError(ExceptionTools::GetExceptionError(error));
            } else {
                ExceptionTools::LogCotcException("GameVFSFeatures", "GetValue", error);
            }
        });
}

} // namespace Quabb
