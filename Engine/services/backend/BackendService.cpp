/*
 * Runs the back end's operations on one SQLite database: Handle checks the application credentials
 * and the arguments, Dispatch picks the operation, and the operation answers with a ServiceReply.
 * Writes go through the connection db_ under writeMutex_ in a Transaction, while plain reads take
 * a pooled Reader connection. Scores also live in memory in Rankings, whose trees turn a place
 * into a score and back; PostScore updates them after its commit, still holding writeMutex_. Open
 * must succeed first: it creates the schema, migrates it and loads the rankings. Where both are
 * held, writeMutex_ is taken before the rankings' mutex.
 */
#include "Engine/services/backend/BackendService.h"

#include "Engine/core/Log.h"
#include "Engine/core/NumberParse.h"
#include "Engine/platform/DeploymentSettings.h"
#include "Engine/services/backend/SecretHash.h"
#include "Engine/services/backend/SqlStatement.h"
#include "Engine/services/backend/ValueChecks.h"

#include <sqlite3.h>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <utility>

namespace Engine::Backend {

// The body has the {"name", "message"} shape, with the name under the key that
// BackendError::ServerName looks up.
ServiceReply ErrorReply(int status, std::string_view name, std::string_view message) {
    ServiceReply reply;
    reply.status = status;
    reply.body = JsonValue::MakeObject();
    reply.body.Set("name", name);
    reply.body.Set("message", message);
    return reply;
}

namespace {

// Counted in bytes, not characters; PostScore applies the same bound to a score's info text.
constexpr std::size_t kMaxNameBytes = 256;
// A writer that finds the database locked by another process gives up this soon, so it never
// keeps the other writers waiting behind it for long.
constexpr int kWriterBusyMilliseconds = 250;
// A reader can afford a longer wait than the writer: no Reader in this code is made while
// writeMutex_ is held, so the wait delays its own request alone.
constexpr int kReaderBusyMilliseconds = 1000;

// IF NOT EXISTS leaves a table that is already there untouched, so a column added here would not
// reach existing databases; later columns belong in Migrate, which also runs on a new one. Page
// names the indexes scores_up and scores_down in its queries, and those queries fail if an index
// is renamed or dropped.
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
CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS scores_up ON scores (board, domain, score, posted);
CREATE INDEX IF NOT EXISTS scores_down ON scores (board, domain, score DESC, posted);
)sql";

// A name (domain, key, board, network) the service accepts: non-empty, bounded, printable.
bool ValidName(const std::string& name) {
    // A name of 256 bytes passes and one of 257 does not. The bytes are compared as unsigned char,
    // since UTF-8 bytes from 0x80 up would be negative in a signed char and be taken for control
    // characters.
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    return std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20; });
}

ServiceReply BadArgument(std::string_view what) { return ErrorReply(400, "BadArgument", what); }

ServiceReply Done() {
    ServiceReply reply;
    reply.body = JsonValue::MakeObject();
    reply.body.Set("done", true);
    return reply;
}

bool HasColumn(sqlite3* db, const char* table, const char* column) {
    SqlStatement info(db, std::string("PRAGMA table_info(") + table + ")");
    while (info.Step()) {
        if (info.Text(1) == column) return true;
    }
    return false;
}

// The display name a profile shows on ranking rows, or nothing when it has none that fits.
std::string DisplayNameOf(const JsonValue& profile) {
    std::string name = profile.Text("displayName");
    // A name that is too long is dropped whole, not cut, so no multi-byte character is split.
    return name.size() <= BackendService::kMaxDisplayNameBytes ? name : std::string();
}

// A place on a board as the ranking tree orders it: the better score first (a high-to-low
// board stores the bitwise complement, which reverses the order without overflow), then the
// earlier post. Posting numbers are unique, so the pair is too.
using RankKey = std::pair<std::int64_t, std::int64_t>;
// On a high-to-low board 100 becomes -101 and 50 becomes -51, so 100 sorts first. Negation would
// overflow for the smallest 64-bit score; the complement maps it to the largest value instead. Of
// two equal scores, the smaller posting number comes first.
RankKey KeyOf(bool lowToHigh, std::int64_t score, std::int64_t posted) {
    return {lowToHigh ? score : ~score, posted};
}
// The inverse of KeyOf for the score; it needs the same `lowToHigh` the key was built with.
std::int64_t ScoreOf(bool lowToHigh, const RankKey& key) { return lowToHigh ? key.first : ~key.first; }

using RankTree = __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, std::less<RankKey>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;

} // namespace

// The boards in memory, kept so that a place can be found without counting rows. The tree's order
// statistics answer both "which key is at place n" and "how many keys come before this one" in
// logarithmic time. Readers share the mutex; LoadRankings and PostScore hold it exclusively.
struct BackendService::Rankings {
    struct Board {
        // Part of the meaning of the keys in `places`: changing it while the tree holds keys would
        // make ScoreOf return wrong scores.
        bool lowToHigh = false;
        RankTree places;
    };
    std::shared_mutex mutex;
    std::map<std::pair<std::string, std::string>, Board> boards; // by (board, domain)
};

// One write transaction; rolled back unless committed.
class BackendService::Transaction {
public:
    // IMMEDIATE takes the database's write lock at the start, so a transaction that reads first
    // and writes later cannot find halfway that another process has written in between. If this
    // throws, the destructor does not run, and there is nothing to roll back.
    explicit Transaction(sqlite3* db) : db_(db) { SqlStatement(db_, "BEGIN IMMEDIATE").Run(); }
    ~Transaction() {
        // Called through plain sqlite3_exec with its result ignored, because this may run while an
        // exception is unwinding and must not throw another.
        if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        SqlStatement(db_, "COMMIT").Run();
        // Set after COMMIT has gone through; when COMMIT throws, the destructor still rolls back.
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

// A read-only connection of its own for one request, taken from the idle ones (or opened)
// and given back after.
class BackendService::Reader {
public:
    // The mutex covers just the list, not the opening of a connection. The pool has no limit of
    // its own: it grows to the largest number of readers that were in use at the same time.
    explicit Reader(BackendService& service) : service_(service) {
        {
            std::lock_guard<std::mutex> lock(service_.readersMutex_);
            if (!service_.idleReaders_.empty()) {
                db_ = service_.idleReaders_.back();
                service_.idleReaders_.pop_back();
            }
        }
        if (db_ == nullptr) {
            // NOMUTEX fits because a connection belongs to one Reader at a time, and a Reader
            // stays within one request.
            if (sqlite3_open_v2(service_.settings_.databasePath.c_str(), &db_,
                                SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
                // The message is copied before the close, as its memory belongs to the connection.
                // SQLite usually hands back a handle even when opening fails, so it has to be
                // closed here; closing null does nothing.
                const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open the database";
                sqlite3_close(db_);
                throw SqlError(why);
            }
            sqlite3_busy_timeout(db_, kReaderBusyMilliseconds);
        }
    }
    // Statements on this connection must be gone by now, so declare them after the Reader. One
    // left in the middle of its rows would keep a read transaction open on an idle connection, and
    // the next request would see an old state of the database.
    ~Reader() {
        std::lock_guard<std::mutex> lock(service_.readersMutex_);
        service_.idleReaders_.push_back(db_);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    sqlite3* Db() const { return db_; }

private:
    BackendService& service_;
    sqlite3* db_ = nullptr;
};

void ServiceSettings::ReadDeploymentPolicy() {
    // Any text other than exactly "LowToHigh" configures the board as high-to-low.
    for (const auto& [board, order] : DeploymentSettings::WithPrefix("backend.board."))
        boardLowToHigh[board] = order == "LowToHigh";
    // Accounts without a network login need the exact text "on"; an absent or different setting
    // turns them off.
    anonymousAccounts = DeploymentSettings::Get("backend.anonymous") == "on";
    std::int64_t perMinute = 0;
    // A missing, unreadable or negative number keeps the limit already in the settings. The cap is
    // applied before the cast to int: 5,000,000 becomes 1,000,000.
    if (TryParseInt64(DeploymentSettings::Get("backend.anonymousPerMinute"), perMinute) && perMinute >= 0)
        anonymousPerMinute = static_cast<int>(std::min<std::int64_t>(perMinute, 1'000'000));
}

// Touches no file: the database work waits for Open, and Handle answers 503 while db_ is null.
BackendService::BackendService(ServiceSettings settings)
    : settings_(std::move(settings)), rankings_(std::make_unique<Rankings>()) {}

// No request may be running any more, since a Reader that outlives the service would give its
// connection back to a destroyed list.
BackendService::~BackendService() {
    for (sqlite3* reader : idleReaders_)
        sqlite3_close(reader);
    if (db_ != nullptr) sqlite3_close(db_);
}

// Calling it again once open is harmless and returns true. Each failure below closes the
// connection and resets db_ to null, so Handle keeps refusing and Open can be tried again.
bool BackendService::Open(std::string* error) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    if (db_ != nullptr) return true;
    const std::filesystem::path path(settings_.databasePath);
    std::error_code ec;
    // The error code is not examined: a folder that could not be made shows up as a failure to
    // open the database. A bare file name has no parent to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // The database holds every player's values: owner-only from its creation on.
    const mode_t old = ::umask(0077);
    // SQLite creates files with mode 0644 by default, which the mask 0077 reduces to 0600. The
    // mask belongs to the whole process, so it is put back right after the open. A database file
    // that already exists keeps its mode.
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
    sqlite3_busy_timeout(db_, 5000); // only while setting up, before anyone else waits on it
    char* message = nullptr;
    // Write-ahead logging: a killed process leaves every transaction whole or absent, and
    // readers on their own connections run beside the writer.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, &message) != SQLITE_OK || !Migrate(error)) {
        // The conditions run in order, so Migrate finds the tables in place. `message` is set by a
        // schema failure; a Migrate failure leaves it null and has already filled `error` itself.
        // The general text covers the journal settings, which report nothing.
        if (error && message != nullptr) *error = message;
        if (error && error->empty()) *error = "cannot prepare the database";
        sqlite3_free(message);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // Must follow Migrate, which may change a board's order; the ranking keys are built from that
    // order.
    try {
        LoadRankings();
    } catch (const SqlError& failure) {
        if (error) *error = failure.what();
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // From here on, a wait for another process happens with writeMutex_ held, so the set-up
    // timeout of five seconds is cut to the short one.
    sqlite3_busy_timeout(db_, kWriterBusyMilliseconds);
    return true;
}

// Brings a database written by an older service up to the current columns and counters.
bool BackendService::Migrate(std::string* error) {
    // Everything is one transaction because a column's presence marks its step as done: a column
    // added but only half filled would be skipped at the next start and stay that way.
    try {
        Transaction transaction(db_);
        if (!HasColumn(db_, "gamers", "display_name")) {
            SqlStatement(db_, "ALTER TABLE gamers ADD COLUMN display_name TEXT NOT NULL DEFAULT ''").Run();
            SqlStatement select(db_, "SELECT id, profile FROM gamers");
            while (select.Step()) {
                const std::optional<JsonValue> profile = JsonValue::Parse(select.Text(1));
                // The stored profile may hold a name longer than SetProfile accepts today;
                // DisplayNameOf turns that into an empty name.
                const std::string name = profile ? DisplayNameOf(*profile) : std::string();
                // The empty text is already the new column's default, so there is nothing to
                // write.
                if (name.empty()) continue;
                SqlStatement one(db_, "UPDATE gamers SET display_name = ?2 WHERE id = ?1");
                one.Bind(1, select.Text(0)).Bind(2, name).Run();
            }
        }
        if (!HasColumn(db_, "gamer_values", "written"))
            SqlStatement(db_, "ALTER TABLE gamer_values ADD COLUMN written INTEGER NOT NULL DEFAULT 0").Run();
        // Starts the counter at the highest posting number in use, so new posts rank behind older
        // equal scores. With no scores MAX gives NULL, COALESCE makes it 0 and the first post gets
        // 1. OR IGNORE keeps a counter that exists.
        SqlStatement(db_, "INSERT OR IGNORE INTO counters (name, value) "
                          "SELECT 'posted', COALESCE(MAX(posted), 0) FROM scores")
            .Run();
        // The service's settings decide the order of the boards they name, whatever an
        // earlier post left. Only rows that differ are touched: a start that finds the store
        // as its settings want it writes nothing.
        for (const auto& [board, lowToHigh] : settings_.boardLowToHigh) {
            // Matches by board name alone, so a configured order holds for that board in all its
            // domains.
            SqlStatement update(db_,
                                "UPDATE boards SET low_to_high = ?2 WHERE board = ?1 AND low_to_high != ?2");
            update.Bind(1, board).Bind(2, lowToHigh ? 1 : 0).Run();
        }
        transaction.Commit();
        return true;
    } catch (const SqlError& failure) {
        // The transaction has been rolled back by now, as leaving the try block destroyed it.
        if (error) *error = failure.what();
        return false;
    }
}

// Rebuilds the trees from the database. Open calls it with writeMutex_ held, before requests are
// served, so no post can slip in between the two queries.
void BackendService::LoadRankings() {
    std::unique_lock<std::shared_mutex> lock(rankings_->mutex);
    rankings_->boards.clear();
    // The orders are read before the scores, because KeyOf needs the board's order when a score is
    // inserted.
    SqlStatement boards(db_, "SELECT board, domain, low_to_high FROM boards");
    while (boards.Step())
        rankings_->boards[{boards.Text(0), boards.Text(1)}].lowToHigh = boards.Integer(2) != 0;
    SqlStatement scores(db_, "SELECT board, domain, score, posted FROM scores");
    while (scores.Step()) {
        auto& board = rankings_->boards[{scores.Text(0), scores.Text(1)}];
        // A score whose board has no row gets the default entry made by the lookup, which is
        // high-to-low.
        board.places.insert(KeyOf(board.lowToHigh, scores.Integer(2), scores.Integer(3)));
    }
}

// The entry point for a request. The checks run from cheap and general to specific: a running
// database, the application credentials, then the shape of the arguments, so a caller without
// credentials learns nothing about its arguments. Failures come back as replies, including
// exceptions thrown by an operation.
ServiceReply BackendService::Handle(std::string_view operation, const JsonValue& args,
                                    std::string_view apiKey, std::string_view apiSecret) {
    if (db_ == nullptr) return ErrorReply(503, "ServiceUnavailable", "the back end is not running");
    if (!SameSecret(apiKey, settings_.apiKey) || !SameSecret(apiSecret, settings_.apiSecret))
        return ErrorReply(401, "BadApiCredentials", "the application credentials are not valid");
    if (!args.IsObject()) return BadArgument("the arguments must be an object");
    // The arguments object adds one level around the value it carries, hence the one extra level;
    // the value itself may use up to kMaxValueDepth.
    if (NestsDeeperThan(args, kMaxValueDepth + 1)) return BadArgument("a value nests too deeply");
    // Checked once here for the whole tree, so the operations can store and compare texts without
    // looking again.
    if (!HoldsValidUtf8(args)) return BadArgument("a text is not valid UTF-8");
    // What went wrong inside stays in the service's log; the caller hears a plain reason.
    try {
        // When an operation throws, its Transaction has rolled back and its locks are released
        // before a handler below runs.
        return Dispatch(operation, args);
    } catch (const SqlError& error) {
        Log::Warning(std::string("back end: ") + std::string(operation) +
                     " failed in storage: " + error.what());
        return ErrorReply(503, "StorageError", "the storage is not available, try again later");
    } catch (const std::exception& error) {
        Log::Warning(std::string("back end: ") + std::string(operation) + " failed: " + error.what());
        return ErrorReply(500, "InternalError", "the operation failed");
    }
}

// The operation names are the contract with clients. "ping", "login", "game.value.get" and
// "score.best" need no player; the others start with Authenticate.
ServiceReply BackendService::Dispatch(std::string_view operation, const JsonValue& args) {
    // Touches no storage, so it answers even while the database is locked.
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

// Reads through the caller's connection: Login passes db_ to see the rows it has not committed
// yet, Resume passes a Reader. The secret is handed in because the database holds just its salt
// and hash. The profile comes back as raw text for WithProfile to parse later.
JsonValue BackendService::GamerRecord(sqlite3* db, const std::string& gamerId, const std::string& secret,
                                      std::string& profileText) {
    JsonValue gamer = JsonValue::MakeObject();
    gamer.Set("gamer_id", gamerId);
    gamer.Set("gamer_secret", secret);
    JsonValue links = JsonValue::MakeArray();
    SqlStatement select(db, "SELECT network, network_id FROM links WHERE gamer_id = ?1 ORDER BY network");
    select.Bind(1, gamerId);
    while (select.Step()) {
        JsonValue link = JsonValue::MakeObject();
        link.Set("network", select.Text(0));
        link.Set("network_id", select.Text(1));
        links.Push(std::move(link));
    }
    gamer.Set("links", std::move(links));
    SqlStatement profile(db, "SELECT profile FROM gamers WHERE id = ?1");
    profile.Bind(1, gamerId);
    profileText = profile.Step() ? profile.Text(0) : std::string("{}");
    return gamer;
}

namespace {
// The profile goes into the record once no lock is held.
JsonValue WithProfile(JsonValue gamer, const std::string& profileText) {
    std::optional<JsonValue> parsed = JsonValue::Parse(profileText);
    // A stored profile that does not parse, or is not an object, becomes an empty object, so
    // callers can rely on the field's type.
    gamer.Set("profile", parsed && parsed->IsObject() ? std::move(*parsed) : JsonValue::MakeObject());
    return gamer;
}
} // namespace

// Limits new anonymous accounts in windows of one minute, which begin with the first request after
// the last one ran out. With a limit of 3, the calls 1 to 3 raise the count to 3 and the fourth is
// refused until the minute is over. The steady clock keeps changes to the system time from
// stretching or shortening a window.
bool BackendService::TakeAnonymousToken() {
    std::lock_guard<std::mutex> lock(anonymousMutex_);
    const auto now = std::chrono::steady_clock::now();
    if (now - anonymousWindow_ >= std::chrono::minutes(1)) {
        anonymousWindow_ = now;
        anonymousInWindow_ = 0;
    }
    // A limit of 0 refuses from the first call on.
    if (anonymousInWindow_ >= settings_.anonymousPerMinute) return false;
    ++anonymousInWindow_;
    return true;
}

// Finds or creates the account behind a network identity and gives it a new secret. The result
// carries the secret in clear, the one moment it is created and handed out; the database gets the
// hash.
ServiceReply BackendService::Login(const JsonValue& args) {
    const std::string network = args.Text("network");
    const std::string networkId = args.Text("network_id");
    const std::string networkSecret = args.Text("network_secret");
    if (!ValidName(network)) return BadArgument("a network is needed");
    // An anonymous login ignores the network id and secret and writes no link row, so it makes a
    // new account each time; the player comes back through Resume.
    const bool anonymous = network == "anonymous";
    if (anonymous) {
        if (!settings_.anonymousAccounts) return BadArgument("this network is not accepted");
        // Taken after the cheap refusal above, so a switched-off network uses up no token.
        if (!TakeAnonymousToken())
            return ErrorReply(429, "TooManyRequests", "too many new accounts, try again later");
    } else {
        // The configured secrets double as the list of accepted networks.
        const auto expected = settings_.networkSecrets.find(network);
        if (expected == settings_.networkSecrets.end()) return BadArgument("this network is not accepted");
        // An empty id would put every player without one into the same account.
        if (!ValidName(networkId)) return BadArgument("a network id is needed");
        if (!SameSecret(networkSecret, expected->second))
            return ErrorReply(401, "BadNetworkCredentials", "the network credentials are not valid");
    }
    // Every login hands out a fresh secret; the one before it stops working. The hashing is
    // done before the writer's lock is taken.
    const std::string secret = RandomHex(24);
    const std::string salt = RandomHex(16);
    const std::string hash = HashSecret(salt, secret);
    JsonValue gamer;
    std::string profileText;
    {
        // Declared before the transaction, so on an exception the rollback runs first and the
        // mutex is released after it.
        std::lock_guard<std::mutex> lock(writeMutex_);
        Transaction transaction(db_);
        // Stays empty when there is no account yet, which is what chooses between creating and
        // updating below.
        std::string gamerId;
        if (!anonymous) {
            // Looked up inside the write transaction: two first logins with the same id run one
            // after the other, and the second finds the link the first one made.
            SqlStatement find(db_, "SELECT gamer_id FROM links WHERE network = ?1 AND network_id = ?2");
            find.Bind(1, network).Bind(2, networkId);
            if (find.Step()) gamerId = find.Text(0);
        }
        if (gamerId.empty()) {
            gamerId = RandomHex(12);
            // The account and its link are committed together, so no link points to a missing
            // player and a linked player is not left without its link.
            SqlStatement insert(
                db_, "INSERT INTO gamers (id, salt, secret_hash, profile) VALUES (?1, ?2, ?3, '{}')");
            insert.Bind(1, gamerId).Bind(2, salt).Bind(3, hash).Run();
            if (!anonymous) {
                SqlStatement link(db_,
                                  "INSERT INTO links (network, network_id, gamer_id) VALUES (?1, ?2, ?3)");
                link.Bind(1, network).Bind(2, networkId).Bind(3, gamerId).Run();
            }
        } else {
            SqlStatement update(db_, "UPDATE gamers SET salt = ?2, secret_hash = ?3 WHERE id = ?1");
            update.Bind(1, gamerId).Bind(2, salt).Bind(3, hash).Run();
        }
        // Read before the commit: if reading fails, the new hash is rolled back and the player's
        // earlier secret still works.
        gamer = GamerRecord(db_, gamerId, secret, profileText);
        transaction.Commit();
    }
    ServiceReply reply;
    // Parsing a profile can take time, so it happens after the writer's lock is released.
    reply.body = WithProfile(std::move(gamer), profileText);
    return reply;
}

// Proves the player named in the arguments. On success `gamerId` holds the id; on failure the
// method returns false and `failure` is the reply to pass on. It reads through its own connection,
// so it does not wait on writeMutex_, and callers must run it before they lock.
bool BackendService::Authenticate(const JsonValue& args, std::string& gamerId, ServiceReply& failure) {
    gamerId = args.Text("gamer_id");
    const std::string secret = args.Text("gamer_secret");
    if (!ValidName(gamerId) || secret.empty()) {
        failure = ErrorReply(401, "BadGamerCredentials", "the player id and secret are not valid");
        return false;
    }
    std::string salt, hash;
    {
        // The inner scope gives the connection back before the hashing below, leaving it free for
        // other requests meanwhile.
        Reader reader(*this);
        SqlStatement select(reader.Db(), "SELECT salt, secret_hash FROM gamers WHERE id = ?1");
        select.Bind(1, gamerId);
        if (select.Step()) {
            salt = select.Text(0);
            hash = select.Text(1);
        }
    }
    // An empty hash means that no such player was found. It gets the same reply as a wrong secret,
    // so the answer does not tell which ids exist.
    if (hash.empty() || !SameSecret(HashSecret(salt, secret), hash)) {
        failure = ErrorReply(401, "BadGamerCredentials", "the player id and secret are not valid");
        return false;
    }
    return true;
}

// Unlike Login it makes no new secret: it echoes the one just proven, so other devices using that
// secret stay signed in.
ServiceReply BackendService::Resume(const JsonValue& args) {
    std::string gamerId;
    ServiceReply failure;
    if (!Authenticate(args, gamerId, failure)) return failure;
    std::string profileText;
    JsonValue gamer;
    {
        Reader reader(*this);
        gamer = GamerRecord(reader.Db(), gamerId, args.Text("gamer_secret"), profileText);
    }
    ServiceReply reply;
    reply.body = WithProfile(std::move(gamer), profileText);
    return reply;
}

// Merges the given fields into the stored profile by compare-and-swap, which keeps the parsing and
// merging outside the writer's lock.
ServiceReply BackendService::SetProfile(const JsonValue& args) {
    std::string gamerId;
    ServiceReply failure;
    if (!Authenticate(args, gamerId, failure)) return failure;
    const JsonValue* fields = args.Find("fields");
    if (fields == nullptr || !fields->IsObject()) return BadArgument("the profile fields must be an object");
    // A first bound on the request alone; the merged profile is measured again below, since many
    // small requests could add up.
    if (fields->AsObject().size() > kMaxProfileFields) return BadArgument("the profile has too many fields");
    for (const auto& [name, value] : fields->AsObject()) {
        if (!ValidName(name)) return BadArgument("a profile field name is not valid");
    }
    // Checked apart from the other fields because it is copied to the display_name column that
    // ranking rows show. A null is refused as well, while an empty text is allowed.
    if (const JsonValue* name = fields->Find("displayName");
        name != nullptr && (!name->IsString() || name->AsString().size() > kMaxDisplayNameBytes))
        return BadArgument("the display name must be a text of at most 128 bytes");
    // The stored profile is read and merged without a lock; the write then takes effect only
    // if nobody changed the profile in between, else the merge starts again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Kept as the exact text, because the update below compares against it byte for byte.
        std::string before = "{}";
        {
            Reader reader(*this);
            SqlStatement select(reader.Db(), "SELECT profile FROM gamers WHERE id = ?1");
            select.Bind(1, gamerId);
            if (select.Step()) before = select.Text(0);
        }
        JsonValue profile = JsonValue::MakeObject();
        if (std::optional<JsonValue> parsed = JsonValue::Parse(before); parsed && parsed->IsObject())
            profile = std::move(*parsed);
        // Works on the top level: a nested object replaces the stored one whole, and a null is
        // stored as a value, not taken as a removal.
        for (const auto& [name, value] : fields->AsObject())
            profile.Set(name, value);
        if (profile.AsObject().size() > kMaxProfileFields)
            return BadArgument("the profile has too many fields");
        const std::string text = profile.Dump();
        if (text.size() > kMaxProfileBytes) return BadArgument("the profile is too large");
        bool written = false;
        {
            std::lock_guard<std::mutex> lock(writeMutex_);
            Transaction transaction(db_);
            // The condition on ?4 is the swap's check. If another request changed the profile
            // after `before` was read, no row matches, nothing is written and the next attempt
            // merges into the newer text. The profile and its display name change in one
            // statement, so the two agree.
            SqlStatement update(
                db_, "UPDATE gamers SET profile = ?2, display_name = ?3 WHERE id = ?1 AND profile = ?4");
            update.Bind(1, gamerId).Bind(2, text).Bind(3, DisplayNameOf(profile)).Bind(4, before).Run();
            // Counts matched rows, so an update that writes the same text again still counts as
            // written. It must be read under the lock, because the count belongs to the connection
            // that the writers share.
            written = sqlite3_changes(db_) > 0;
            transaction.Commit();
        }
        if (written) {
            ServiceReply reply;
            reply.body = JsonValue::MakeObject();
            reply.body.Set("profile", std::move(profile));
            return reply;
        }
    }
    // Reached after eight attempts that each lost to another change; this request has changed
    // nothing.
    return ErrorReply(503, "Busy", "the profile is changing, try again later");
}

namespace {
// Values are stored as JSON text; one that cannot be parsed is answered as a JSON null.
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
    std::string text;
    {
        Reader reader(*this);
        SqlStatement select(
            reader.Db(), "SELECT value FROM gamer_values WHERE gamer_id = ?1 AND domain = ?2 AND key = ?3");
        select.Bind(1, gamerId).Bind(2, domain).Bind(3, key);
        // A missing key gives a 404, while a stored JSON null is a normal reply, so the two can be
        // told apart.
        if (!select.Step()) return ErrorReply(404, "KeyNotFound", "no value under this key");
        text = select.Text(0);
    }
    return ValueReply(text);
}

// Stores a value under the player's domain and key. With "written" the newest write wins whatever
// order the writes arrive in; without it the last to arrive wins.
ServiceReply BackendService::SetGamerValue(const JsonValue& args) {
    std::string gamerId;
    ServiceReply failure;
    if (!Authenticate(args, gamerId, failure)) return failure;
    const std::string domain = args.Text("domain");
    const std::string key = args.Text("key");
    const JsonValue* value = args.Find("value");
    if (!ValidName(domain) || !ValidName(key) || value == nullptr)
        return BadArgument("a domain, a key and a value are needed");
    if (NestsDeeperThan(*value, kMaxValueDepth)) return BadArgument("the value nests too deeply");
    // The number comes from the caller and is compared just with earlier ones for the same key, so
    // its unit is up to the client as long as it grows.
    const JsonValue* writtenValue = args.Find("written");
    if (writtenValue != nullptr && (!writtenValue->IsInteger() || writtenValue->AsInteger() < 0))
        return BadArgument("the write's time must be a whole number");
    // Turned into text and measured before the lock is taken, so a large value does not hold up
    // other writers.
    const std::string text = value->Dump();
    if (text.size() > kMaxValueBytes) return BadArgument("the value is too large");
    std::lock_guard<std::mutex> lock(writeMutex_);
    Transaction transaction(db_);
    if (writtenValue != nullptr) {
        // A write made before the one the store holds (it overtook it on the way) is refused.
        SqlStatement upsert(db_, "INSERT INTO gamer_values (gamer_id, domain, key, value, written) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (gamer_id, domain, key) DO UPDATE "
                                 "SET value = excluded.value, written = excluded.written "
                                 "WHERE excluded.written > gamer_values.written");
        upsert.Bind(1, gamerId)
            .Bind(2, domain)
            .Bind(3, key)
            .Bind(4, text)
            .Bind(5, writtenValue->AsInteger())
            .Run();
        // With 50 stored, a write marked 40 changes no row and is refused, and so is another 50,
        // since the comparison is strict; 60 replaces the value. For a new key the insert takes
        // place and the condition plays no part.
        if (sqlite3_changes(db_) == 0)
            return ErrorReply(409, "OutdatedWrite", "a newer value is stored under this key");
    } else {
        // An existing row keeps its `written` number here, so a later marked write still has to
        // exceed the old mark.
        SqlStatement upsert(db_,
                            "INSERT INTO gamer_values (gamer_id, domain, key, value) VALUES (?1, ?2, ?3, ?4) "
                            "ON CONFLICT (gamer_id, domain, key) DO UPDATE SET value = excluded.value");
        upsert.Bind(1, gamerId).Bind(2, domain).Bind(3, key).Bind(4, text).Run();
    }
    transaction.Commit();
    return Done();
}

// Game-wide values belong to no player, so the application credentials checked in Handle are
// enough.
ServiceReply BackendService::GetGameValue(const JsonValue& args) {
    const std::string domain = args.Text("domain");
    const std::string key = args.Text("key");
    if (!ValidName(domain) || !ValidName(key)) return BadArgument("a domain and a key are needed");
    std::string text;
    {
        Reader reader(*this);
        SqlStatement select(reader.Db(), "SELECT value FROM game_values WHERE domain = ?1 AND key = ?2");
        select.Bind(1, domain).Bind(2, key);
        if (!select.Step()) return ErrorReply(404, "KeyNotFound", "no value under this key");
        text = select.Text(0);
    }
    return ValueReply(text);
}

// Called directly by the host, as SeedGameValues does; Dispatch has no operation for it. It
// therefore repeats the checks that Handle would make, and reports a refusal or a storage failure
// as false instead of throwing.
bool BackendService::SetGameValue(std::string_view domain, std::string_view key, const JsonValue& value) {
    if (db_ == nullptr || !ValidName(std::string(domain)) || !ValidName(std::string(key))) return false;
    if (NestsDeeperThan(value, kMaxValueDepth) || !HoldsValidUtf8(value)) return false;
    const std::string text = value.Dump();
    if (text.size() > kMaxValueBytes) return false;
    try {
        std::lock_guard<std::mutex> lock(writeMutex_);
        Transaction transaction(db_);
        SqlStatement upsert(db_, "INSERT INTO game_values (domain, key, value) VALUES (?1, ?2, ?3) "
                                 "ON CONFLICT (domain, key) DO UPDATE SET value = excluded.value");
        upsert.Bind(1, domain).Bind(2, key).Bind(3, text).Run();
        transaction.Commit();
        return true;
    } catch (const SqlError& error) {
        Log::Warning(std::string("back end: a game value could not be stored: ") + error.what());
        return false;
    }
}

// Records a score if it beats the player's earlier one or is forced. The database is written and
// committed first, then the tree in memory is changed to match; a failure before the commit leaves
// both as they were.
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
    const std::string order = args.Text("order");
    if (!order.empty() && order != "LowToHigh" && order != "HighToLow")
        return BadArgument("the order must be LowToHigh or HighToLow");
    const std::string info = args.Text("info");
    if (info.size() > kMaxNameBytes) return BadArgument("the score description is too long");
    const bool force = args.Flag("force");
    auto wrongOrder = [&](bool boardLowToHigh) {
        return BadArgument(boardLowToHigh ? "this board ranks the lowest score first (LowToHigh)"
                                          : "this board ranks the highest score first (HighToLow)");
    };
    // A configured board refuses a different order before any lock is taken. An empty order means
    // that the caller accepts whatever the board uses.
    const auto configured = settings_.boardLowToHigh.find(board);
    if (configured != settings_.boardLowToHigh.end() && !order.empty() &&
        (order == "LowToHigh") != configured->second)
        return wrongOrder(configured->second);

    std::lock_guard<std::mutex> lock(writeMutex_);
    Transaction transaction(db_);
    // The order for a board without a row: the configured one, else the one the caller asked for.
    // An empty order makes the board high-to-low.
    bool boardLowToHigh =
        configured != settings_.boardLowToHigh.end() ? configured->second : order == "LowToHigh";
    bool newBoard = false;
    {
        SqlStatement select(db_, "SELECT low_to_high FROM boards WHERE board = ?1 AND domain = ?2");
        select.Bind(1, board).Bind(2, domain);
        if (select.Step()) {
            const bool stored = select.Integer(0) != 0;
            // On a board that is not configured, the first post fixed the order and later posts
            // must agree with it or leave it out. For a configured board the settings decide, and
            // Migrate has already brought the stored row in line. Returning here rolls the
            // transaction back.
            if (configured == settings_.boardLowToHigh.end()) {
                if (!order.empty() && stored != (order == "LowToHigh")) return wrongOrder(stored);
                boardLowToHigh = stored;
            }
        } else {
            newBoard = true;
            SqlStatement insert(db_, "INSERT INTO boards (board, domain, low_to_high) VALUES (?1, ?2, ?3)");
            insert.Bind(1, board).Bind(2, domain).Bind(3, boardLowToHigh ? 1 : 0).Run();
        }
    }
    bool posted = true;
    // The key under which the player's old score sits in the tree; it is needed to remove exactly
    // that entry later.
    std::optional<RankKey> before;
    {
        SqlStatement select(
            db_, "SELECT score, posted FROM scores WHERE board = ?1 AND domain = ?2 AND gamer_id = ?3");
        select.Bind(1, board).Bind(2, domain).Bind(3, gamerId);
        if (select.Step()) {
            const std::int64_t old = select.Integer(0);
            before = KeyOf(boardLowToHigh, old, select.Integer(1));
            // The comparison is strict: on a high-to-low board with 500 stored, another 500 is not
            // posted, so the player keeps the earlier posting number and the better place among
            // equals.
            if (!force) posted = boardLowToHigh ? score < old : score > old;
        }
    }
    std::int64_t sequence = 0;
    // A number is drawn just for a score that will be stored. It is part of the transaction, so a
    // rollback gives it back.
    if (posted) {
        {
            // The posting order comes from a stored counter, never from a scan of the scores.
            SqlStatement next(db_,
                              "UPDATE counters SET value = value + 1 WHERE name = 'posted' RETURNING value");
            if (!next.Step()) throw SqlError("the posting counter is missing");
            sequence = next.Integer(0);
            next.Run();
        }
        // A player has one row per board and domain. Replacing it also replaces the posting
        // number, so a forced repeat of the same score moves behind others with that score.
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
    // Must come before the tree is changed: if the commit throws, the tree has not seen a score
    // that the database lacks.
    transaction.Commit();
    if (posted || newBoard) {
        // Still under the writer's lock, so the tree sees the posts in the database's order.
        std::unique_lock<std::shared_mutex> rankLock(rankings_->mutex);
        Rankings::Board& ranking = rankings_->boards[{board, domain}];
        ranking.lowToHigh = boardLowToHigh;
        if (posted) {
            // Erased before the new key goes in, else the player would hold two places and the
            // total would be one too high.
            if (before) ranking.places.erase(*before);
            ranking.places.insert(KeyOf(boardLowToHigh, score, sequence));
        }
    }
    ServiceReply reply;
    reply.body = JsonValue::MakeObject();
    reply.body.Set("posted", posted);
    // Echoes the score that was sent, also when "posted" is false and the board kept another one.
    reply.body.Set("score", score);
    return reply;
}

// Builds one page in two steps: the tree gives the board's size and the key at the page's first
// place, then the index gives the rows from that key on. Deep pages thus cost no more than early
// ones, as no rows are skipped by counting. Callers have checked the names and that count and page
// are at least 1.
ServiceReply BackendService::Page(const std::string& board, const std::string& domain, int count, int page) {
    // Widened before the multiplication. Page 3 of 10 places gives the offset 20, so the first row
    // gets rank 21.
    const std::int64_t offset = static_cast<std::int64_t>(page - 1) * count;
    bool lowToHigh = false;
    std::int64_t total = 0;
    std::optional<RankKey> first;
    {
        std::shared_lock<std::shared_mutex> lock(rankings_->mutex);
        const auto found = rankings_->boards.find({board, domain});
        if (found != rankings_->boards.end()) {
            lowToHigh = found->second.lowToHigh;
            total = static_cast<std::int64_t>(found->second.places.size());
            // find_by_order past the last place returns the end iterator, which must not be
            // dereferenced. A page beyond the end, or an unknown board, leaves `first` empty and
            // answers with no rows.
            if (offset < total) first = *found->second.places.find_by_order(static_cast<std::size_t>(offset));
        }
    }
    JsonValue scores = JsonValue::MakeArray();
    if (first) {
        // The page starts at the place the tree found: first the rest of its score from its
        // post on, then the following scores, both read along the board's index.
        const std::int64_t firstScore = ScoreOf(lowToHigh, *first);
        Reader reader(*this);
        std::int64_t rank = offset;
        // Shared by both queries; `rank` runs on from one to the other, so the numbering has no
        // gap between them.
        auto read = [&](SqlStatement& select) {
            while (select.Step()) {
                JsonValue entry = JsonValue::MakeObject();
                entry.Set("rank", ++rank);
                entry.Set("gamer_id", select.Text(0));
                entry.Set("value", select.Integer(1));
                entry.Set("info", select.Text(2));
                entry.Set("name", select.Text(3));
                scores.Push(std::move(entry));
            }
        };
        // INDEXED BY makes SQLite report an error when the index cannot serve the query, instead
        // of quietly scanning and sorting the board. COALESCE gives an empty name for a score
        // whose player has no row.
        constexpr const char* columns = "SELECT gamer_id, score, info, COALESCE((SELECT display_name FROM "
                                        "gamers WHERE id = gamer_id), '') "
                                        "FROM scores INDEXED BY ";
        {
            // On a high-to-low board whose page starts at 500 with posting number 7, this reads
            // the 500s posted from number 7 on; those posted earlier are on previous pages. In
            // scores_down the score falls while the posting number rises, so one comparison of
            // pairs could not describe the range, hence two queries.
            SqlStatement same(reader.Db(),
                              std::string(columns) + (lowToHigh ? "scores_up" : "scores_down") +
                                  " WHERE board = ?1 AND domain = ?2 AND score = ?3 AND posted >= ?4 "
                                  "ORDER BY posted ASC LIMIT ?5");
            same.Bind(1, board)
                .Bind(2, domain)
                .Bind(3, firstScore)
                .Bind(4, first->second)
                .Bind(5, std::int64_t{count});
            read(same);
        }
        // If the ties gave 4 rows of 10, the second query is asked for the 6 still missing; a page
        // filled by ties skips it.
        const std::int64_t left = count - static_cast<std::int64_t>(scores.AsArray().size());
        if (left > 0) {
            // Continues with strictly worse scores, as the ties were read above. The direction of
            // the comparison, the sort order and the index have to change together.
            SqlStatement after(reader.Db(),
                               std::string(columns) +
                                   (lowToHigh ? "scores_up WHERE board = ?1 AND domain = ?2 AND score > ?3 "
                                                "ORDER BY score ASC, posted ASC LIMIT ?4"
                                              : "scores_down WHERE board = ?1 AND domain = ?2 AND score < ?3 "
                                                "ORDER BY score DESC, posted ASC LIMIT ?4"));
            after.Bind(1, board).Bind(2, domain).Bind(3, firstScore).Bind(4, left);
            read(after);
        }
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

// Finds the player's place and answers with the page that contains it. The database supplies the
// score and posting number that make up the key, and the tree turns that key into a place.
ServiceReply BackendService::CenteredScores(const JsonValue& args) {
    std::string gamerId;
    ServiceReply failure;
    if (!Authenticate(args, gamerId, failure)) return failure;
    const std::string board = args.Text("board");
    const std::string domain = args.Text("domain");
    const std::int64_t count = args.Integer("count", 10);
    if (!ValidName(board) || !ValidName(domain) || count < 1 || count > kMaxPageSize)
        return BadArgument("a board, a domain and a page size of 1 to 100 are needed");
    std::int64_t score = 0, posted = 0;
    {
        Reader reader(*this);
        SqlStatement mine(
            reader.Db(),
            "SELECT score, posted FROM scores WHERE board = ?1 AND domain = ?2 AND gamer_id = ?3");
        mine.Bind(1, board).Bind(2, domain).Bind(3, gamerId);
        // Separates a player without a score from an empty page, which would otherwise look alike
        // to the caller.
        if (!mine.Step()) return ErrorReply(404, "MissingScore", "the player has no score on this board");
        score = mine.Integer(0);
        posted = mine.Integer(1);
    }
    // order_of_key counts the keys that sort before the player's. With 23 ahead and 10 per page,
    // 23 / 10 + 1 is page 3, which covers the ranks 21 to 30 and holds the player at 24. Without a
    // board in memory it stays 0, which gives page 1.
    std::int64_t position = 0; // 0-based place of the player on the board
    {
        std::shared_lock<std::shared_mutex> lock(rankings_->mutex);
        const auto found = rankings_->boards.find({board, domain});
        if (found != rankings_->boards.end())
            position = static_cast<std::int64_t>(
                found->second.places.order_of_key(KeyOf(found->second.lowToHigh, score, posted)));
    }
    // The page that holds the player, so pages start at multiples of the page size.
    return Page(board, domain, static_cast<int>(count), static_cast<int>(position / count) + 1);
}

// Answers for anyone with the application credentials, as it does not call Authenticate. A missing
// count or page falls back to 10 and 1.
ServiceReply BackendService::BestScores(const JsonValue& args) {
    const std::string board = args.Text("board");
    const std::string domain = args.Text("domain");
    const std::int64_t count = args.Integer("count", 10);
    const std::int64_t page = args.Integer("page", 1);
    // The limit applies to the page's first place, so with 10 per page the page 100,000 starts at
    // offset 999,990 and is the last one accepted.
    if (!ValidName(board) || !ValidName(domain) || count < 1 || count > kMaxPageSize || page < 1 ||
        (page - 1) * count >= kMaxPageDepth)
        return BadArgument("a board, a domain, a page size of 1 to 100 and a page from 1 within the first "
                           "million places are needed");
    return Page(board, domain, static_cast<int>(count), static_cast<int>(page));
}

} // namespace Engine::Backend
