#include "Engine/services/backend/BackendService.h"

#include "Engine/services/backend/SecretHash.h"
#include "Engine/services/backend/SqlStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace Engine::Backend {

ServiceReply ErrorReply(int status, std::string_view name, std::string_view message) {
    ServiceReply reply;
    reply.status = status;
    reply.body = JsonValue::MakeObject();
    reply.body.Set("name", name);
    reply.body.Set("message", message);
    return reply;
}

namespace {

constexpr std::size_t kMaxNameBytes = 256;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS gamers (
    id TEXT PRIMARY KEY, salt TEXT NOT NULL, secret_hash TEXT NOT NULL, profile TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS links (
    network TEXT NOT NULL, network_id TEXT NOT NULL, gamer_id TEXT NOT NULL,
    PRIMARY KEY (network, network_id));
CREATE TABLE IF NOT EXISTS gamer_values (
    gamer_id TEXT NOT NULL, domain TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,
    PRIMARY KEY (gamer_id, domain, key));
CREATE TABLE IF NOT EXISTS game_values (
    domain TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY (domain, key));
CREATE TABLE IF NOT EXISTS boards (
    board TEXT NOT NULL, domain TEXT NOT NULL, low_to_high INTEGER NOT NULL, PRIMARY KEY (board, domain));
CREATE TABLE IF NOT EXISTS scores (
    board TEXT NOT NULL, domain TEXT NOT NULL, gamer_id TEXT NOT NULL, score INTEGER NOT NULL,
    info TEXT NOT NULL, posted INTEGER NOT NULL, PRIMARY KEY (board, domain, gamer_id));
)sql";

// A name (domain, key, board, network) the service accepts: non-empty, bounded, printable.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    return std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20; });
}

ServiceReply BadArgument(std::string_view what) { return ErrorReply(400, "BadArgument", what); }

} // namespace

// One write transaction; rolled back unless committed.
class BackendService::Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { SqlStatement(db_, "BEGIN IMMEDIATE").Run(); }
    ~Transaction() {
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        SqlStatement(db_, "COMMIT").Run();
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

BackendService::BackendService(ServiceSettings settings) : settings_(std::move(settings)) {}

BackendService::~BackendService() {
    if (db_ != nullptr) sqlite3_close(db_);
}

bool BackendService::Open(std::string* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (db_ != nullptr) return true;
    const std::filesystem::path path(settings_.databasePath);
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // The database holds every player's values: owner-only from its creation on.
    const mode_t old = ::umask(0077);
    const int result =
        sqlite3_open_v2(settings_.databasePath.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    ::umask(old);
    if (result != SQLITE_OK) {
        if (error) *error = db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open the database";
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 5000);
    char* message = nullptr;
    // Write-ahead logging: a killed process leaves every transaction whole or absent.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        if (error) *error = message != nullptr ? message : "cannot prepare the database";
        sqlite3_free(message);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

ServiceReply BackendService::Handle(std::string_view operation, const JsonValue& args,
                                    std::string_view apiKey, std::string_view apiSecret) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (db_ == nullptr) return ErrorReply(503, "ServiceUnavailable", "the back end is not running");
    if (!SameSecret(apiKey, settings_.apiKey) || !SameSecret(apiSecret, settings_.apiSecret))
        return ErrorReply(401, "BadApiCredentials", "the application credentials are not valid");
    if (!args.IsObject()) return BadArgument("the arguments must be an object");
    try {
        return Dispatch(operation, args);
    } catch (const SqlError& error) {
        return ErrorReply(500, "StorageError", error.what());
    } catch (const std::exception& error) {
        return ErrorReply(500, "InternalError", error.what());
    }
}

ServiceReply BackendService::Dispatch(std::string_view operation, const JsonValue& args) {
    if (operation == "ping") {
        ServiceReply reply;
        reply.body = JsonValue::MakeObject();
        reply.body.Set("ok", true);
        return reply;
    }
    if (operation == "login") return Login(args);
    if (operation == "resume") return Resume(args);
    if (operation == "profile.set") return SetProfile(args);
    if (operation == "gamer.value.get") return GetGamerValue(args);
    if (operation == "gamer.value.set") return SetGamerValue(args);
    if (operation == "game.value.get") return GetGameValue(args);
    if (operation == "score.post") return PostScore(args);
    if (operation == "score.centered") return CenteredScores(args);
    if (operation == "score.best") return BestScores(args);
    return ErrorReply(404, "UnknownOperation", "no such operation");
}

JsonValue BackendService::GamerRecord(const std::string& gamerId, const std::string& secret) {
    JsonValue gamer = JsonValue::MakeObject();
    gamer.Set("gamer_id", gamerId);
    gamer.Set("gamer_secret", secret);
    JsonValue links = JsonValue::MakeArray();
    SqlStatement select(db_, "SELECT network, network_id FROM links WHERE gamer_id = ?1 ORDER BY network");
    select.Bind(1, gamerId);
    while (select.Step()) {
        JsonValue link = JsonValue::MakeObject();
        link.Set("network", select.Text(0));
        link.Set("network_id", select.Text(1));
        links.Push(std::move(link));
    }
    gamer.Set("links", std::move(links));
    SqlStatement profile(db_, "SELECT profile FROM gamers WHERE id = ?1");
    profile.Bind(1, gamerId);
    JsonValue fields = JsonValue::MakeObject();
    if (profile.Step()) {
        if (std::optional<JsonValue> parsed = JsonValue::Parse(profile.Text(0)); parsed && parsed->IsObject())
            fields = std::move(*parsed);
    }
    gamer.Set("profile", std::move(fields));
    return gamer;
}

ServiceReply BackendService::Login(const JsonValue& args) {
    const std::string network = args.Text("network");
    const std::string networkId = args.Text("network_id");
    const std::string networkSecret = args.Text("network_secret");
    if (!ValidName(network)) return BadArgument("a network is needed");
    const bool anonymous = network == "anonymous";
    if (!anonymous) {
        const auto expected = settings_.networkSecrets.find(network);
        if (expected == settings_.networkSecrets.end()) return BadArgument("this network is not accepted");
        // An empty id would put every player without one into the same account.
        if (!ValidName(networkId)) return BadArgument("a network id is needed");
        if (!SameSecret(networkSecret, expected->second))
            return ErrorReply(401, "BadNetworkCredentials", "the network credentials are not valid");
    }
    Transaction transaction(db_);
    std::string gamerId;
    if (!anonymous) {
        SqlStatement find(db_, "SELECT gamer_id FROM links WHERE network = ?1 AND network_id = ?2");
        find.Bind(1, network).Bind(2, networkId);
        if (find.Step()) gamerId = find.Text(0);
    }
    // Every login hands out a fresh secret; the one before it stops working.
    const std::string secret = RandomHex(24);
    const std::string salt = RandomHex(16);
    if (gamerId.empty()) {
        gamerId = RandomHex(12);
        SqlStatement insert(db_,
                            "INSERT INTO gamers (id, salt, secret_hash, profile) VALUES (?1, ?2, ?3, '{}')");
        insert.Bind(1, gamerId).Bind(2, salt).Bind(3, HashSecret(salt, secret)).Run();
        if (!anonymous) {
            SqlStatement link(db_, "INSERT INTO links (network, network_id, gamer_id) VALUES (?1, ?2, ?3)");
            link.Bind(1, network).Bind(2, networkId).Bind(3, gamerId).Run();
        }
    } else {
        SqlStatement update(db_, "UPDATE gamers SET salt = ?2, secret_hash = ?3 WHERE id = ?1");
        update.Bind(1, gamerId).Bind(2, salt).Bind(3, HashSecret(salt, secret)).Run();
    }
    ServiceReply reply;
    reply.body = GamerRecord(gamerId, secret);
    transaction.Commit();
    return reply;
}

bool BackendService::Authenticate(const JsonValue& args, std::string& gamerId, ServiceReply& failure) {
    gamerId = args.Text("gamer_id");
    const std::string secret = args.Text("gamer_secret");
    if (!ValidName(gamerId) || secret.empty()) {
        failure = ErrorReply(401, "BadGamerCredentials", "the player id and secret are not valid");
        return false;
    }
    SqlStatement select(db_, "SELECT salt, secret_hash FROM gamers WHERE id = ?1");
    select.Bind(1, gamerId);
    if (!select.Step() || !SameSecret(HashSecret(select.Text(0), secret), select.Text(1))) {
        failure = ErrorReply(401, "BadGamerCredentials", "the player id and secret are not valid");
        return false;
    }
    return true;
}

ServiceReply BackendService::Resume(const JsonValue& args) {
    std::string gamerId;
    ServiceReply failure;
    if (!Authenticate(args, gamerId, failure)) return failure;
    ServiceReply reply;
    reply.body = GamerRecord(gamerId, args.Text("gamer_secret"));
    return reply;
}

ServiceReply BackendService::SetProfile(const JsonValue& args) {
    std::string gamerId;
    ServiceReply failure;
    if (!Authenticate(args, gamerId, failure)) return failure;
    const JsonValue* fields = args.Find("fields");
    if (fields == nullptr || !fields->IsObject()) return BadArgument("the profile fields must be an object");
    Transaction transaction(db_);
    JsonValue profile = JsonValue::MakeObject();
    {
        SqlStatement select(db_, "SELECT profile FROM gamers WHERE id = ?1");
        select.Bind(1, gamerId);
        if (select.Step()) {
            if (std::optional<JsonValue> parsed = JsonValue::Parse(select.Text(0));
                parsed && parsed->IsObject())
                profile = std::move(*parsed);
        }
    }
    for (const auto& [name, value] : fields->AsObject()) {
        if (!ValidName(name)) return BadArgument("a profile field name is not valid");
        profile.Set(name, value);
    }
    const std::string text = profile.Dump();
    if (text.size() > kMaxValueBytes) return BadArgument("the profile is too large");
    SqlStatement update(db_, "UPDATE gamers SET profile = ?2 WHERE id = ?1");
    update.Bind(1, gamerId).Bind(2, text).Run();
    transaction.Commit();
    ServiceReply reply;
    reply.body = JsonValue::MakeObject();
    reply.body.Set("profile", std::move(profile));
    return reply;
}

namespace {
ServiceReply ValueReply(const std::string& text) {
    std::optional<JsonValue> value = JsonValue::Parse(text);
    ServiceReply reply;
    reply.body = JsonValue::MakeObject();
    reply.body.Set("value", value ? std::move(*value) : JsonValue());
    return reply;
}
} // namespace

ServiceReply BackendService::GetGamerValue(const JsonValue& args) {
    std::string gamerId;
    ServiceReply failure;
    if (!Authenticate(args, gamerId, failure)) return failure;
    const std::string domain = args.Text("domain");
    const std::string key = args.Text("key");
    if (!ValidName(domain) || !ValidName(key)) return BadArgument("a domain and a key are needed");
    SqlStatement select(db_,
                        "SELECT value FROM gamer_values WHERE gamer_id = ?1 AND domain = ?2 AND key = ?3");
    select.Bind(1, gamerId).Bind(2, domain).Bind(3, key);
    if (!select.Step()) return ErrorReply(404, "KeyNotFound", "no value under this key");
    return ValueReply(select.Text(0));
}

ServiceReply BackendService::SetGamerValue(const JsonValue& args) {
    std::string gamerId;
    ServiceReply failure;
    if (!Authenticate(args, gamerId, failure)) return failure;
    const std::string domain = args.Text("domain");
    const std::string key = args.Text("key");
    const JsonValue* value = args.Find("value");
    if (!ValidName(domain) || !ValidName(key) || value == nullptr)
        return BadArgument("a domain, a key and a value are needed");
    const std::string text = value->Dump();
    if (text.size() > kMaxValueBytes) return BadArgument("the value is too large");
    Transaction transaction(db_);
    SqlStatement upsert(db_,
                        "INSERT INTO gamer_values (gamer_id, domain, key, value) VALUES (?1, ?2, ?3, ?4) "
                        "ON CONFLICT (gamer_id, domain, key) DO UPDATE SET value = excluded.value");
    upsert.Bind(1, gamerId).Bind(2, domain).Bind(3, key).Bind(4, text).Run();
    transaction.Commit();
    ServiceReply reply;
    reply.body = JsonValue::MakeObject();
    reply.body.Set("done", true);
    return reply;
}

ServiceReply BackendService::GetGameValue(const JsonValue& args) {
    const std::string domain = args.Text("domain");
    const std::string key = args.Text("key");
    if (!ValidName(domain) || !ValidName(key)) return BadArgument("a domain and a key are needed");
    SqlStatement select(db_, "SELECT value FROM game_values WHERE domain = ?1 AND key = ?2");
    select.Bind(1, domain).Bind(2, key);
    if (!select.Step()) return ErrorReply(404, "KeyNotFound", "no value under this key");
    return ValueReply(select.Text(0));
}

bool BackendService::SetGameValue(std::string_view domain, std::string_view key, const JsonValue& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (db_ == nullptr || !ValidName(std::string(domain)) || !ValidName(std::string(key))) return false;
    const std::string text = value.Dump();
    if (text.size() > kMaxValueBytes) return false;
    try {
        Transaction transaction(db_);
        SqlStatement upsert(db_, "INSERT INTO game_values (domain, key, value) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT (domain, key) DO UPDATE SET value = excluded.value");
        upsert.Bind(1, domain).Bind(2, key).Bind(3, text).Run();
        transaction.Commit();
        return true;
    } catch (const SqlError&) {
        return false;
    }
}

ServiceReply BackendService::PostScore(const JsonValue& args) {
    std::string gamerId;
    ServiceReply failure;
    if (!Authenticate(args, gamerId, failure)) return failure;
    const std::string board = args.Text("board");
    const std::string domain = args.Text("domain");
    const JsonValue* scoreValue = args.Find("score");
    if (!ValidName(board) || !ValidName(domain) || scoreValue == nullptr || !scoreValue->IsInteger())
        return BadArgument("a board, a domain and an integer score are needed");
    const std::int64_t score = scoreValue->AsInteger();
    const bool lowToHigh = args.Text("order") == "LowToHigh";
    const std::string info = args.Text("info");
    if (info.size() > kMaxNameBytes) return BadArgument("the score description is too long");
    const bool force = args.Flag("force");

    Transaction transaction(db_);
    bool boardLowToHigh = lowToHigh;
    {
        SqlStatement select(db_, "SELECT low_to_high FROM boards WHERE board = ?1 AND domain = ?2");
        select.Bind(1, board).Bind(2, domain);
        if (select.Step()) {
            boardLowToHigh = select.Integer(0) != 0;
        } else {
            SqlStatement insert(db_, "INSERT INTO boards (board, domain, low_to_high) VALUES (?1, ?2, ?3)");
            insert.Bind(1, board).Bind(2, domain).Bind(3, lowToHigh ? 1 : 0).Run();
        }
    }
    bool posted = true;
    {
        SqlStatement select(db_,
                            "SELECT score FROM scores WHERE board = ?1 AND domain = ?2 AND gamer_id = ?3");
        select.Bind(1, board).Bind(2, domain).Bind(3, gamerId);
        if (select.Step() && !force) {
            const std::int64_t old = select.Integer(0);
            posted = boardLowToHigh ? score < old : score > old;
        }
    }
    if (posted) {
        std::int64_t sequence = 1;
        {
            SqlStatement next(db_, "SELECT COALESCE(MAX(posted), 0) + 1 FROM scores");
            if (next.Step()) sequence = next.Integer(0);
        }
        SqlStatement upsert(db_,
                            "INSERT INTO scores (board, domain, gamer_id, score, info, posted) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (board, domain, gamer_id) DO UPDATE "
                            "SET score = excluded.score, info = excluded.info, posted = excluded.posted");
        upsert.Bind(1, board)
            .Bind(2, domain)
            .Bind(3, gamerId)
            .Bind(4, score)
            .Bind(5, info)
            .Bind(6, sequence)
            .Run();
    }
    transaction.Commit();
    ServiceReply reply;
    reply.body = JsonValue::MakeObject();
    reply.body.Set("posted", posted);
    reply.body.Set("score", score);
    return reply;
}

ServiceReply BackendService::Page(const std::string& board, const std::string& domain, int count, int page) {
    bool lowToHigh = false;
    {
        SqlStatement select(db_, "SELECT low_to_high FROM boards WHERE board = ?1 AND domain = ?2");
        select.Bind(1, board).Bind(2, domain);
        if (select.Step()) lowToHigh = select.Integer(0) != 0;
    }
    std::int64_t total = 0;
    {
        SqlStatement select(db_, "SELECT COUNT(*) FROM scores WHERE board = ?1 AND domain = ?2");
        select.Bind(1, board).Bind(2, domain);
        if (select.Step()) total = select.Integer(0);
    }
    const std::int64_t offset = static_cast<std::int64_t>(page - 1) * count;
    SqlStatement select(
        db_, lowToHigh ? "SELECT gamer_id, score, info, (SELECT profile FROM gamers WHERE id = gamer_id) "
                         "FROM scores WHERE board = ?1 AND domain = ?2 ORDER BY score ASC, posted ASC "
                         "LIMIT ?3 OFFSET ?4"
                       : "SELECT gamer_id, score, info, (SELECT profile FROM gamers WHERE id = gamer_id) "
                         "FROM scores WHERE board = ?1 AND domain = ?2 ORDER BY score DESC, posted ASC "
                         "LIMIT ?3 OFFSET ?4");
    select.Bind(1, board).Bind(2, domain).Bind(3, static_cast<std::int64_t>(count)).Bind(4, offset);
    JsonValue scores = JsonValue::MakeArray();
    std::int64_t rank = offset;
    while (select.Step()) {
        JsonValue entry = JsonValue::MakeObject();
        entry.Set("rank", ++rank);
        entry.Set("gamer_id", select.Text(0));
        entry.Set("value", select.Integer(1));
        entry.Set("info", select.Text(2));
        std::string name;
        if (std::optional<JsonValue> profile = JsonValue::Parse(select.Text(3)))
            name = profile->Text("displayName");
        entry.Set("name", name);
        scores.Push(std::move(entry));
    }
    ServiceReply reply;
    reply.body = JsonValue::MakeObject();
    reply.body.Set("board", board);
    reply.body.Set("domain", domain);
    reply.body.Set("count", count);
    reply.body.Set("page", page);
    reply.body.Set("total", total);
    reply.body.Set("scores", std::move(scores));
    return reply;
}

ServiceReply BackendService::CenteredScores(const JsonValue& args) {
    std::string gamerId;
    ServiceReply failure;
    if (!Authenticate(args, gamerId, failure)) return failure;
    const std::string board = args.Text("board");
    const std::string domain = args.Text("domain");
    const std::int64_t count = args.Integer("count", 10);
    if (!ValidName(board) || !ValidName(domain) || count < 1 || count > kMaxPageSize)
        return BadArgument("a board, a domain and a page size of 1 to 100 are needed");
    std::int64_t position = 0; // 0-based place of the player on the board
    {
        bool lowToHigh = false;
        SqlStatement order(db_, "SELECT low_to_high FROM boards WHERE board = ?1 AND domain = ?2");
        order.Bind(1, board).Bind(2, domain);
        if (order.Step()) lowToHigh = order.Integer(0) != 0;
        SqlStatement mine(
            db_, "SELECT score, posted FROM scores WHERE board = ?1 AND domain = ?2 AND gamer_id = ?3");
        mine.Bind(1, board).Bind(2, domain).Bind(3, gamerId);
        if (!mine.Step()) return ErrorReply(404, "MissingScore", "the player has no score on this board");
        SqlStatement ahead(db_, lowToHigh
                                    ? "SELECT COUNT(*) FROM scores WHERE board = ?1 AND domain = ?2 AND "
                                      "(score < ?3 OR (score = ?3 AND posted < ?4))"
                                    : "SELECT COUNT(*) FROM scores WHERE board = ?1 AND domain = ?2 AND "
                                      "(score > ?3 OR (score = ?3 AND posted < ?4))");
        ahead.Bind(1, board).Bind(2, domain).Bind(3, mine.Integer(0)).Bind(4, mine.Integer(1));
        if (ahead.Step()) position = ahead.Integer(0);
    }
    // The page that holds the player, so pages start at multiples of the page size.
    return Page(board, domain, static_cast<int>(count), static_cast<int>(position / count) + 1);
}

ServiceReply BackendService::BestScores(const JsonValue& args) {
    const std::string board = args.Text("board");
    const std::string domain = args.Text("domain");
    const std::int64_t count = args.Integer("count", 10);
    const std::int64_t page = args.Integer("page", 1);
    if (!ValidName(board) || !ValidName(domain) || count < 1 || count > kMaxPageSize || page < 1 ||
        page > 1000000)
        return BadArgument("a board, a domain, a page size of 1 to 100 and a page from 1 are needed");
    return Page(board, domain, static_cast<int>(count), static_cast<int>(page));
}

} // namespace Engine::Backend
