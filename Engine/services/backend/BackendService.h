#pragma once

#include "Engine/json/JsonValue.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;

namespace Engine::Backend {

// What the service itself is told: where its database is, the application credentials a
// client must present (empty: none asked), and the shared secret of each sign-in network.
struct ServiceSettings {
    std::string databasePath;
    std::string apiKey;
    std::string apiSecret;
    // A network listed here signs a player in by its network id and this shared value. That is
    // no real proof of who the player is: anyone who knows a player's network id and the
    // value (which every copy of the game carries) can sign in as that player. A platform
    // that issues verifiable tokens should replace it.
    std::map<std::string, std::string, std::less<>> networkSecrets;
};

// One answer of the service: 200 with the result, or an error status with {"name", "message"}.
struct ServiceReply {
    int status = 200;
    JsonValue body;
    bool Ok() const { return status == 200; }
};

// The game back end: players (id, secret, network links, profile), values per player and
// game-wide by domain, and leaderboards, kept in one SQLite database. Each operation runs in
// one transaction with bound parameters only. The embedded client and the HTTP service both
// answer through `Handle`; it may be called from several threads.
class BackendService {
public:
    explicit BackendService(ServiceSettings settings);
    ~BackendService();
    BackendService(const BackendService&) = delete;
    BackendService& operator=(const BackendService&) = delete;

    // Opens (and when new, creates) the database; false with the reason otherwise.
    bool Open(std::string* error = nullptr);
    bool IsOpen() const { return db_ != nullptr; }

    // Operations: "ping", "login", "resume", "profile.set", "gamer.value.get",
    // "gamer.value.set", "game.value.get", "score.post", "score.centered", "score.best".
    ServiceReply Handle(std::string_view operation, const JsonValue& args, std::string_view apiKey,
                        std::string_view apiSecret);

    // Game-wide values are put in place by the operator (the seed step), not by players.
    bool SetGameValue(std::string_view domain, std::string_view key, const JsonValue& value);

    static constexpr std::size_t kMaxValueBytes = 1u << 20;
    static constexpr int kMaxPageSize = 100;

private:
    class Transaction;
    ServiceReply Dispatch(std::string_view operation, const JsonValue& args);
    ServiceReply Login(const JsonValue& args);
    ServiceReply Resume(const JsonValue& args);
    ServiceReply SetProfile(const JsonValue& args);
    ServiceReply GetGamerValue(const JsonValue& args);
    ServiceReply SetGamerValue(const JsonValue& args);
    ServiceReply GetGameValue(const JsonValue& args);
    ServiceReply PostScore(const JsonValue& args);
    ServiceReply CenteredScores(const JsonValue& args);
    ServiceReply BestScores(const JsonValue& args);
    ServiceReply Page(const std::string& board, const std::string& domain, int count, int page);
    // The signed-in player's id, or an error reply when the id and secret do not match.
    bool Authenticate(const JsonValue& args, std::string& gamerId, ServiceReply& failure);
    JsonValue GamerRecord(const std::string& gamerId, const std::string& secret);

    ServiceSettings settings_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

// Error replies share these names.
ServiceReply ErrorReply(int status, std::string_view name, std::string_view message);

} // namespace Engine::Backend
