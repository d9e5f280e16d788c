// The back end's leaderboard at 1,000, 100,000 and 1,000,000 players on one board: a post, the
// best page, a page 10,000 places down and the page centred on a player. Each request's cost
// should grow with the logarithm of the board at most (1,000,000 within about 3 times 1,000).
// The board is laid out once per size with bulk inserts in one transaction.
#include "Engine/core/Log.h"
#include "Engine/services/backend/BackendService.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

namespace {

using Engine::JsonValue;
using Engine::Backend::BackendService;
using Engine::Backend::ServiceReply;
using Engine::Backend::ServiceSettings;

// The member order matters: destruction runs in reverse, so the service goes before the folder
// that holds its database.
struct Board {
    std::unique_ptr<TestSupport::TempFolder> folder;
    std::unique_ptr<BackendService> service;
    JsonValue player; // a signed-in player in the middle of the board
};

// Writes rows straight into the database, past the service, so the tables must exist already.
void Bulk(const std::string& path, std::int64_t players) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* gamer = nullptr;
    sqlite3_stmt* score = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO gamers (id, salt, secret_hash, profile, display_name) "
                       "VALUES (?1, '', '', '{}', ?1)",
                       -1, &gamer, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO scores (board, domain, gamer_id, score, info, posted) "
                       "VALUES ('l1', 'private', ?1, ?2, '', ?3)",
                       -1, &score, nullptr);
    for (std::int64_t i = 0; i < players; ++i) {
        const std::string id = "bulk-" + std::to_string(i);
        // SQLite has to copy the text, because id is gone at the end of this round.
        sqlite3_bind_text(gamer, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(gamer);
        // A stepped statement must be reset before it takes new values.
        sqlite3_reset(gamer);
        sqlite3_bind_text(score, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        // Spreads the scores over 0 to 1,000,002 out of order: player 1 gets 7919 and player 127
        // gets 5710. The two factors share no divisor, so up to 1,000,003 players get different
        // scores.
        sqlite3_bind_int64(score, 2, (i * 7919) % 1'000'003);
        sqlite3_bind_int64(score, 3, i + 1);
        sqlite3_step(score);
        sqlite3_reset(score);
    }
    // Both statements must be finalized before sqlite3_close, which refuses to close a connection
    // with statements left.
    sqlite3_finalize(gamer);
    sqlite3_finalize(score);
    sqlite3_exec(db, "INSERT OR IGNORE INTO boards VALUES ('l1', 'private', 0)", nullptr, nullptr, nullptr);
    // The bulk rows numbered themselves, so the counter is moved up to the last of them, 1000 for
    // 1,000 players.
    sqlite3_exec(db, "UPDATE counters SET value = (SELECT MAX(posted) FROM scores) WHERE name = 'posted'",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The library calls a benchmark function several times, so a board is built on first use and kept
// for the whole run. Benchmarks of the same size share it, and the scores posted by BM_BackendPost
// stay on it. A map keeps the returned reference valid when other sizes are added.
Board& BoardOf(std::int64_t players) {
    static std::map<std::int64_t, Board> boards;
    Board& board = boards[players];
    if (board.service) return board;
    Engine::Log::SetStandardOutput(false);
    board.folder = std::make_unique<TestSupport::TempFolder>("quabb-backend-bench");
    ServiceSettings settings;
    settings.databasePath = *board.folder / "backend.sqlite";
    settings.networkSecrets["gamecenter"] = "n";
    settings.boardLowToHigh["l1"] = false;
    {
        // Opened and destroyed before the bulk insert to put the tables in place, so that no
        // service is open on the file while Bulk writes.
        BackendService schema(settings);
        schema.Open();
    }
    Bulk(settings.databasePath, players);
    board.service = std::make_unique<BackendService>(settings);
    board.service->Open();
    JsonValue login = JsonValue::MakeObject();
    login.Set("network", "gamecenter");
    login.Set("network_id", "bench");
    login.Set("network_secret", "n");
    const ServiceReply reply = board.service->Handle("login", login, "", "");
    // The login reply supplies the player's id and secret; with the board's name added, this
    // object is the base that each benchmark copies for its requests.
    board.player = JsonValue::MakeObject();
    board.player.Set("gamer_id", reply.body.Text("gamer_id"));
    board.player.Set("gamer_secret", reply.body.Text("gamer_secret"));
    board.player.Set("board", "l1");
    board.player.Set("domain", "private");
    JsonValue post = board.player;
    // About the middle of the bulk scores, so a centred page has neighbours on both sides.
    post.Set("score", 500'000);
    board.service->Handle("score.post", post, "", "");
    return board;
}

// Zero rows means that only success is checked. Otherwise a short page is an error too, since it
// would time less work than the others.
void Expect(benchmark::State& state, const ServiceReply& reply, std::size_t rows) {
    if (!reply.Ok())
        state.SkipWithError(reply.body.Dump().c_str());
    else if (rows > 0 && reply.body.Find("scores")->AsArray().size() != rows)
        state.SkipWithError("a page came back short");
}

void BM_BackendPost(benchmark::State& state) {
    Board& board = BoardOf(state.range(0));
    JsonValue post = board.player;
    post.Set("force", true);
    std::int64_t score = 400'000;
    for (auto _ : state) {
        // Each post in a run carries a new score, starting at 400,000 and going back to 0 after
        // 999,999.
        post.Set("score", score++ % 1'000'000);
        Expect(state, board.service->Handle("score.post", post, "", ""), 0);
    }
}

// Ten places from page `page` of the board.
void TimePage(benchmark::State& state, std::int64_t page) {
    Board& board = BoardOf(state.range(0));
    JsonValue args = board.player;
    args.Set("count", 10);
    args.Set("page", page);
    for (auto _ : state)
        Expect(state, board.service->Handle("score.best", args, "", ""), 10);
}

void BM_BackendBestPage(benchmark::State& state) { TimePage(state, 1); }

// 10,000 places down, or the last full page of a smaller board.
void BM_BackendDeepPage(benchmark::State& state) {
    // Pages count from 1 and hold ten places. With 1,000 players this is page 100, places 991 to
    // 1,000; from 100,000 on it is page 1001, which starts at place 10,001.
    TimePage(state, std::min<std::int64_t>(1001, state.range(0) / 10));
}

// The number of rows is not checked here, only that the request succeeded.
void BM_BackendCentredPage(benchmark::State& state) {
    Board& board = BoardOf(state.range(0));
    JsonValue page = board.player;
    page.Set("count", 10);
    for (auto _ : state)
        Expect(state, board.service->Handle("score.centered", page, "", ""), 0);
}

#define QUABB_BACKEND_SIZES ->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_BackendPost) QUABB_BACKEND_SIZES;
BENCHMARK(BM_BackendBestPage) QUABB_BACKEND_SIZES;
BENCHMARK(BM_BackendDeepPage) QUABB_BACKEND_SIZES;
BENCHMARK(BM_BackendCentredPage) QUABB_BACKEND_SIZES;
#undef QUABB_BACKEND_SIZES

} // namespace
