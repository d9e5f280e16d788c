#pragma once

#include "Engine/json/JsonValue.h"
#include "Engine/services/backend/BackendClient.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/services/CallbackList.h"
#include "Scripts/services/ExceptionTools.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quabb {

class QuabbData;

// Signs the player in at start-up without asking (the kept session, else the platform's
// game-services account), merges the cloud copy of the saved record after each login and
// brings the maps up to date. Main thread only.
class LoginFeatures {
public:
    static constexpr std::string_view gamerIDPrefKey = "GamerID";
    static constexpr std::string_view gamerSecretPrefKey = "GamerSecret";
    static constexpr std::string_view savedDataKey = "SavedData";
    static constexpr std::string_view privateDomain = "private";

    using GamerCallback = std::function<void(const Engine::Backend::Gamer&)>;
    using ErrorCallback = std::function<void(const ExceptionError&)>;

    // The signed-in player; empty (no id) when nobody is.
    static const Engine::Backend::Gamer& gamer();
    static CallbackList<const Engine::Backend::Gamer&>& Event_GamerLoggedIn();
    static CallbackList<>& Event_GamerLoggedOut();
    // Raised exactly once per run, when the login has ended (signed in or not) and the login
    // wait flag has been cleared.
    static CallbackList<>& Event_LoginEnded();
    static bool HasLoginEnded();

    static void Initialize();
    static bool IsGamerLoggedIn(bool verbose);

    static void Handling_AutoLoginGameCenter();
    static void Backend_ResumeSession(const std::string& gamerID, const std::string& gamerSecret,
                                      GamerCallback onSuccess, ErrorCallback onError);
    static void Backend_LoginGameCenter(GamerCallback onSuccess, ErrorCallback onError);
    static void Login_OnSuccess(const Engine::Backend::Gamer& gamer);
    static void Login_OnError(const ExceptionError& error);
    static void OnGamerLoggedIn(const Engine::Backend::Gamer& gamer);
    static void OnGamerLoggedOut();

    // The record that keeps the cloud's progress and the local one's: which one wins, and
    // what is carried over from the other. `cloudId` is the signed-in player's id.
    static std::shared_ptr<QuabbData> MergeRecords(const QuabbData& cloud, const QuabbData& local,
                                                   const std::string& cloudId);
    // Whether the cloud copy may be written: only once the cloud's own copy has been merged
    // (or the service said it has none), so a failed read never ends in an overwrite.
    static bool MayWriteCloudCopy();
    // The saved record's cloud copy, written when a player is signed in and the merge is done,
    // and only when it differs from the copy the cloud is known to hold.
    static void WriteCloudCopy(const QuabbData& record);
    // Posts the record's endless best when it still has to reach the leaderboard.
    static void PostPendingEndlessBest(const QuabbData& record);

    static void DownloadMaps(std::function<void(int)> onMapDownload, std::function<void()> onFinish,
                             std::function<void(int)> mapToDownloadCount);
    static void DownloadMap(int id, std::function<void(bool)> onFinish);
    static void DownloadMapsRecursive(std::size_t index, std::shared_ptr<std::vector<MapManifestInfo>> mapsToDownload,
                                      std::function<void()> onFinish, std::function<void(int)> onMapDownload);
    // The ids of the online entries to fetch, in order, each once.
    static std::vector<MapManifestInfo> MapsToDownload(const MapManifest& online, const MapManifest& local);
    // Dotted version numbers compared part by part as numbers ("0.11" after "0.9"); a missing
    // or empty version is the earliest.
    static int CompareVersions(std::string_view left, std::string_view right);

private:
    static void EndLogin();
    static void InstallLocalRecord(const std::string& signedInId);
    static void OnSavedData(const Engine::Backend::Gamer& gamer, const Engine::JsonValue& value);
    static void OnSavedDataFailed(const Engine::Backend::Gamer& gamer, const ExceptionError& error);
};

// Reads game-wide values of the back end.
class GameVFSFeatures {
public:
    static void Backend_GetValue(const std::string& key, std::function<void(const Engine::JsonValue&)> onSuccess,
                                 std::function<void(const ExceptionError&)> onError,
                                 const std::string& domain = "private");
};

// A value as text: a JSON text value as it is, anything else as its JSON text.
std::string ValueText(const Engine::JsonValue& value);

} // namespace Quabb
