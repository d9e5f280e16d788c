#pragma once

#include "Engine/json/JsonValue.h"
#include "Engine/services/backend/BackendError.h"
#include "Engine/services/backend/FailureInjection.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Backend {

class CloudCore;

// How the client reaches its back end. An empty `address` runs the embedded back end on the
// database at `databasePath` (the persistent data path's "backend/backend.sqlite" when empty);
// otherwise every call goes over HTTP to that address. The values come from the deployment
// settings, never from code.
struct ClientSettings {
    std::string address;
    std::string apiKey;
    std::string apiSecret;
    std::string databasePath;
    std::map<std::string, std::string, std::less<>> networkSecrets; // for the embedded back end
    std::map<std::string, bool, std::less<>> boardLowToHigh;        // for the embedded back end
    // The embedded back end puts the game's own maps in place at set-up, so the map download
    // works offline (see SeedGameValues); empty: no seeding.
    std::string seedMapsFolder;
    std::string seedManifestPath;

    // From the deployment settings: "backend.address", "backend.apiKey", "backend.apiSecret",
    // "backend.network.<name>", "backend.board.<name>", and the seed folder and manifest "backend.seed.maps"
    // and "backend.seed.manifest" (relative to the generated resources, where the content tool writes the
    // built-in maps and manifest).
    static ClientSettings FromDeployment();
};

using ErrorCallback = std::function<void(const BackendError&)>;

// A request that failed on its way (service unreachable, or an error of the service itself);
// the cloud's failed-request hook decides what happens next. Without a decision it is aborted.
class FailedRequest {
public:
    FailedRequest(std::string url, std::shared_ptr<void>& userData)
        : url_(std::move(url)), userData_(userData) {}
    const std::string& Url() const { return url_; }
    // Empty on the request's first failure; kept across its retries.
    std::shared_ptr<void>& UserData() { return userData_; }
    void RetryIn(int milliseconds) { retryIn_ = milliseconds < 0 ? 0 : milliseconds; }
    void Abort() { retryIn_ = -1; }
    int RetryDelay() const { return retryIn_; } // -1: aborted

private:
    std::string url_;
    std::shared_ptr<void>& userData_;
    int retryIn_ = -1;
};
using FailedRequestHook = std::function<void(FailedRequest&)>;

enum class ScoreOrder { HighToLow = 0, LowToHigh = 1 };

struct ScoreEntry {
    std::int64_t rank = 0; // 1 is the best
    std::string gamerId;
    std::string name; // the player's profile "displayName", made plain text (PlainDisplayName)
    std::int64_t value = 0;
    std::string info;
};

struct PostedScore {
    bool improved = false; // false when the board kept a better earlier score
    std::int64_t value = 0;
};

// One page of a leaderboard: `count` places starting at place (page - 1) * count + 1.
class ScorePage {
public:
    std::string board;
    std::string domain;
    int count = 10;
    int page = 1;
    std::int64_t total = 0;
    std::vector<ScoreEntry> scores;

    bool HasPrevious() const { return page > 1; }
    bool HasNext() const { return static_cast<std::int64_t>(page) * count < total; }
    // The neighbouring page; a page that has none answers with a BadArgument error.
    void FetchPrevious(std::function<void(const ScorePage&)> onSuccess, ErrorCallback onError) const;
    void FetchNext(std::function<void(const ScorePage&)> onSuccess, ErrorCallback onError) const;

private:
    friend class CloudCore;
    std::shared_ptr<CloudCore> core_;
};

// A signed-in player. Copies share nothing but the cloud they came from.
class Gamer {
public:
    struct Link {
        std::string network;
        std::string networkId;
    };

    const std::string& GamerId() const { return id_; }
    const std::string& GamerSecret() const { return secret_; }
    const std::vector<Link>& Links() const { return links_; }
    const JsonValue& Profile() const { return profile_; }
    // The player's id only: the secret never reaches a log line.
    std::string ToString() const { return id_; }

    void GetValue(const std::string& domain, const std::string& key,
                  std::function<void(const JsonValue&)> onSuccess, ErrorCallback onError) const;
    void SetValue(const std::string& domain, const std::string& key, JsonValue value,
                  std::function<void()> onSuccess, ErrorCallback onError) const;
    // Sets the named profile fields (others stay).
    void SetProfile(JsonValue fields, std::function<void(const JsonValue&)> onSuccess,
                    ErrorCallback onError) const;
    // The board keeps the better of the old and the new score unless `force`.
    void PostScore(std::int64_t score, const std::string& board, ScoreOrder order, const std::string& info,
                   bool force, const std::string& domain, std::function<void(const PostedScore&)> onSuccess,
                   ErrorCallback onError) const;
    // The page of `count` places that holds this player (a "MissingScore" error when the player
    // has none on the board).
    void CenteredScore(const std::string& board, int count, const std::string& domain,
                       std::function<void(const ScorePage&)> onSuccess, ErrorCallback onError) const;
    void BestHighScores(const std::string& board, int count, int page, const std::string& domain,
                        std::function<void(const ScorePage&)> onSuccess, ErrorCallback onError) const;

private:
    friend class CloudCore;
    JsonValue Auth() const;
    std::string id_;
    std::string secret_;
    std::vector<Link> links_;
    JsonValue profile_;
    std::shared_ptr<CloudCore> core_;
};

// The set-up client. Every call answers exactly once, through its success or its error
// callback, on the main thread and on a frame after the one it was made in.
class Cloud {
public:
    Cloud() = default;
    bool IsSet() const { return core_ != nullptr; }

    void ResumeSession(const std::string& gamerId, const std::string& gamerSecret,
                       std::function<void(const Gamer&)> onSuccess, ErrorCallback onError) const;
    void Login(const std::string& network, const std::string& networkId, const std::string& networkSecret,
               std::function<void(const Gamer&)> onSuccess, ErrorCallback onError) const;
    // A game-wide value.
    void GameValue(const std::string& domain, const std::string& key,
                   std::function<void(const JsonValue&)> onSuccess, ErrorCallback onError) const;
    void SetFailedRequestHook(FailedRequestHook hook) const;
    FailureInjection& Failures() const;
    // Calls sent and not answered yet.
    std::size_t PendingCount() const;

private:
    friend class BackendClient;
    std::shared_ptr<CloudCore> core_;
};

class BackendClient {
public:
    // Answers later with the cloud, or with the reason it could not be set up (the embedded
    // database could not be opened, or the service did not answer).
    static void Setup(const ClientSettings& settings, std::function<void(const Cloud&)> onSuccess,
                      ErrorCallback onError);
    // Receives what a success or error callback of the running game throws (else it is
    // logged); the hook ends with the game, and without one there is nothing to set.
    static void SetUnhandledErrorHook(std::function<void(const std::exception&)> hook);
};

} // namespace Engine::Backend
