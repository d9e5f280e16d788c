#pragma once

#include "Engine/json/JsonValue.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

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
    // The order of each known board (true: the lowest score ranks first). A post to a listed
    // board with the other order is refused; a board not listed takes the order of its first post.
    std::map<std::string, bool, std::less<>> boardLowToHigh;
    // Accounts without a network: off unless asked for, and then at most this many a minute.
    bool anonymousAccounts = false;
    int anonymousPerMinute = 30;

    // Board orders and anonymous accounts from the deployment settings: "backend.board.<name>"
    // ("LowToHigh" or "HighToLow"), "backend.anonymous" ("on") and "backend.anonymousPerMinute".
    void ReadDeploymentPolicy();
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
// answer through `Handle`; it may be called from several threads. Writes go one at a time
// through one connection; reads run beside them and each other on connections of their own
// (the write-ahead log allows it). Each board's ranking is also kept in memory as an ordered
// tree with subtree sizes, so a place and a page cost the logarithm of the board's size.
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
    // A page may start at most this many places down a board.
    static constexpr std::int64_t kMaxPageDepth = 1'000'000;
    // A profile: fields, stored size, and the display name shown on every ranking row.
    static constexpr std::size_t kMaxProfileFields = 64;
    static constexpr std::size_t kMaxProfileBytes = 16u << 10;
    static constexpr std::size_t kMaxDisplayNameBytes = 128;

private:
    class Transaction;
    class Reader;
    struct Rankings;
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
    // The player's record; `db` is the connection (and transaction) to read it on.
    JsonValue GamerRecord(sqlite3* db, const std::string& gamerId, const std::string& secret,
                          std::string& profileText);
    bool Migrate(std::string* error);
    void LoadRankings();
    bool TakeAnonymousToken();

    ServiceSettings settings_;
    sqlite3* db_ = nullptr; // the writer's connection
    std::mutex writeMutex_;
    std::mutex readersMutex_;
    std::vector<sqlite3*> idleReaders_;
    std::unique_ptr<Rankings> rankings_;
    std::mutex anonymousMutex_;
    std::chrono::steady_clock::time_point anonymousWindow_{};
    int anonymousInWindow_ = 0;
};

// Error replies share these names.
ServiceReply ErrorReply(int status, std::string_view name, std::string_view message);

} // namespace Engine::Backend
