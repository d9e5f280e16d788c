// What a hostile or unlucky client can do to the back end, over both transports where the
// client is involved and on the service itself where only the store decides.
#include "BackendFixture.h"

#include "Engine/services/backend/DisplayName.h"
#include "Engine/services/backend/ValueChecks.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <string>
#include <vector>

using namespace BackendTests;
using Engine::JsonValue;
using Engine::Backend::BackendService;
using Engine::Backend::Cloud;
using Engine::Backend::ErrorCode;
using Engine::Backend::Gamer;
using Engine::Backend::PostedScore;
using Engine::Backend::ScoreOrder;
using Engine::Backend::ScorePage;
using Engine::Backend::ServiceReply;
using Engine::Backend::ServiceSettings;

namespace {

// Wraps the number 1 in one array per level: Nested(0) is 1 and Nested(2) is [[1]].
JsonValue Nested(int levels) {
    JsonValue value = 1;
    for (int i = 0; i < levels; ++i) {
        JsonValue outer = JsonValue::MakeArray();
        // Moved in and then moved back out, so a pass does not copy the levels built so far. With
        // 5000 levels those copies would add up.
        outer.Push(std::move(value));
        value = std::move(outer);
    }
    return value;
}

// Lets a test write an object inline. Names are passed on unchecked, which is how a member name
// with invalid bytes gets into a value further down.
JsonValue Fields(std::initializer_list<std::pair<const char*, JsonValue>> members) {
    JsonValue object = JsonValue::MakeObject();
    for (const auto& [name, value] : members)
        object.Set(name, value);
    return object;
}

// Starts each test with a cloud and one player logged in. Its two helpers tell the kinds of
// refusal apart: the service's carries ServerError and a server name, while the client's own
// carries BadArgument and no HTTP status.
class BackendFaultsTest : public BackendTest {
protected:
    // The base has to be set up first, as SetUpCloud works with the host and settings it prepares.
    void SetUp() override {
        BackendTest::SetUp();
        cloud = SetUpCloud();
        gamer = LogIn(cloud, "first");
    }
    // Refused by the service, whichever way the call went.
    template <class T> void ExpectBadArgument(Answer<T>& answer, const std::string& what) {
        Wait(answer);
        ASSERT_TRUE(answer.error) << what;
        EXPECT_EQ(answer.error->code, ErrorCode::ServerError) << what;
        EXPECT_EQ(answer.error->ServerName(), "BadArgument") << what;
    }
    // Refused by the client before any transport carried it.
    template <class T>
    void ExpectRefusedUnsent(Answer<T>& answer, const std::string& what, const std::string& info) {
        // To be called straight after the refused call, with no frame stepped in between. The
        // count of zero then shows that the refusal did not call back at once, and the later frame
        // number shows that it came like any other answer.
        const int frame = host->FrameCount();
        EXPECT_EQ(answer.calls, 0) << what;
        Wait(answer);
        EXPECT_GT(answer.frame, frame) << what;
        ASSERT_TRUE(answer.error) << what;
        EXPECT_EQ(answer.error->code, ErrorCode::BadArgument) << what;
        // No response was ever received, so there is no status to report.
        EXPECT_EQ(answer.error->httpStatus, 0) << what;
        EXPECT_EQ(answer.error->info, info) << what;
    }
    // Reads back a private value of the logged-in player. On failure it records the error's text
    // and returns a default value, so the caller can still compare.
    JsonValue Read(const std::string& key) {
        Answer<JsonValue> read;
        gamer.GetValue("private", key, read.OnSuccess(), read.OnError());
        Wait(read);
        EXPECT_TRUE(read.value) << (read.error ? read.error->ToString() : "");
        return read.value.value_or(JsonValue());
    }
    Cloud cloud;
    Gamer gamer;
};

TEST_P(BackendFaultsTest, WideProfilesAreRefusedAtWriteTime) {
    JsonValue wide = JsonValue::MakeObject();
    // Counting up to and including the limit gives one field too many.
    for (std::size_t i = 0; i <= BackendService::kMaxProfileFields; ++i)
        wide.Set("f" + std::to_string(i), 1);
    JsonValue large = JsonValue::MakeObject();
    // Ten fields of 2000 bytes come to 20,000 bytes of text, so this profile is refused for its
    // size and not for its number of fields.
    for (int i = 0; i < 10; ++i)
        large.Set("f" + std::to_string(i), std::string(2000, 'x'));
    // Each row breaks one rule. The display name is a single byte over its limit, and the 5 shows
    // that its type is checked as well.
    const struct {
        const char* what;
        JsonValue fields;
    } cases[] = {
        {"too many fields", wide},
        {"too large", large},
        {"long display name",
         Fields({{"displayName", std::string(BackendService::kMaxDisplayNameBytes + 1, 'n')}})},
        {"display name not a text", Fields({{"displayName", 5}})},
    };
    for (const auto& c : cases) {
        Answer<JsonValue> set;
        gamer.SetProfile(c.fields, set.OnSuccess(), set.OnError());
        ExpectBadArgument(set, c.what);
    }
    // A profile at the limits is kept, and its display name is what ranking rows show.
    Answer<JsonValue> set;
    // Exactly at the limit, so the bound is inclusive.
    gamer.SetProfile(Fields({{"displayName", std::string(BackendService::kMaxDisplayNameBytes, 'n')}}),
                     set.OnSuccess(), set.OnError());
    Wait(set);
    ASSERT_TRUE(set.value);
    Answer<PostedScore> post;
    gamer.PostScore(5, "l1", ScoreOrder::HighToLow, "", false, "private", post.OnSuccess(), post.OnError());
    Wait(post);
    Answer<ScorePage> page;
    gamer.BestHighScores("l1", 10, 1, "private", page.OnSuccess(), page.OnError());
    Wait(page);
    ASSERT_TRUE(page.value);
    ASSERT_EQ(page.value->scores.size(), 1u);
    // Two limits apply: the store takes up to kMaxDisplayNameBytes, while a ranking row shows the
    // name at kMaxDisplayNameLength. The letter n is one byte, so bytes and characters count alike
    // here.
    EXPECT_EQ(page.value->scores[0].name, std::string(Engine::Backend::kMaxDisplayNameLength, 'n'));
}

TEST_P(BackendFaultsTest, AKnownBoardKeepsItsOrderAndAWrongOrderIsAFailure) {
    Answer<PostedScore> squat, game;
    // This is the test's first post to l1, yet it cannot choose the order, because the service
    // already knows the board as high to low. The error names the order it expects.
    gamer.PostScore(1, "l1", ScoreOrder::LowToHigh, "", false, "private", squat.OnSuccess(), squat.OnError());
    ExpectBadArgument(squat, "squat");
    EXPECT_NE(squat.error->info.find("HighToLow"), std::string::npos) << squat.error->info;
    const Gamer other = LogIn(cloud, "second");
    // The refused post left the board usable: the right order is accepted, and a player's first
    // score counts as an improvement.
    other.PostScore(500, "l1", ScoreOrder::HighToLow, "", false, "private", game.OnSuccess(), game.OnError());
    Wait(game);
    ASSERT_TRUE(game.value);
    EXPECT_TRUE(game.value->improved);

    // A board the service does not know takes its first post's order; the other is refused.
    Answer<PostedScore> first, wrong;
    gamer.PostScore(30, "times", ScoreOrder::LowToHigh, "", false, "private", first.OnSuccess(),
                    first.OnError());
    // Waited for before the other post is sent. The first post to arrive fixes the board's order,
    // so the two must not be under way together.
    Wait(first);
    ASSERT_TRUE(first.value);
    other.PostScore(10, "times", ScoreOrder::HighToLow, "", false, "private", wrong.OnSuccess(),
                    wrong.OnError());
    // The order holds for the board and not per player: it was set by one player and refuses
    // another.
    ExpectBadArgument(wrong, "unknown board");
}

TEST_P(BackendFaultsTest, SavesOfOneKeyArriveInTheOrderTheyWereMade) {
    // Keeps its size while calls are waiting, since their callbacks refer to the elements.
    std::vector<Answer<bool>> saves(12);
    for (int i = 0; i < 12; ++i) {
        // The lambda below captures this reference, which leads to the vector's element and so
        // stays valid after the loop pass ends.
        auto& answer = saves[static_cast<std::size_t>(i)];
        // Twelve saves go out without waiting in between, each storing its own index. If an
        // earlier save landed last, the value read back would not be 11.
        gamer.SetValue(
            "private", "SavedData", JsonValue(i), [&answer] { answer.OnSuccess()(true); }, answer.OnError());
    }
    for (auto& answer : saves)
        Wait(answer);
    // Every call is answered once; the last save is what the store keeps.
    for (const auto& answer : saves) {
        EXPECT_EQ(answer.calls, 1);
        EXPECT_TRUE(answer.value) << (answer.error ? answer.error->ToString() : "");
    }
    EXPECT_EQ(Read("SavedData"), JsonValue(11));
    EXPECT_EQ(cloud.PendingCount(), 0u);
}

TEST_P(BackendFaultsTest, InvalidUtf8IsABadArgumentOnALaterFrameAlike) {
    // Written as two literals because a hex escape takes in all the hex digits that follow: in one
    // piece, the b would be read as part of the number.
    const std::string bad = "a\xff"
                            "b";
    // The first two bytes of a three-byte sequence, so the text breaks off in the middle of a
    // character.
    const std::string cut = "\xe2\x82";
    struct Case {
        const char* what;
        std::function<void(Answer<bool>&)> call;
    };
    // These three adapt callbacks that take nothing, a PostedScore or a JsonValue to one
    // Answer<bool>, so calls with different results fit in a single table. They keep a reference
    // to the answer, which lives until its case has been waited for.
    auto done = [](Answer<bool>& a) { return [&a] { a.OnSuccess()(true); }; };
    auto posted = [](Answer<bool>& a) { return [&a](const PostedScore&) { a.OnSuccess()(true); }; };
    auto read = [](Answer<bool>& a) { return [&a](const JsonValue&) { a.OnSuccess()(true); }; };
    const std::vector<Case> cases = {
        {"key", [&](Answer<bool>& a) { gamer.SetValue("private", bad, 1, done(a), a.OnError()); }},
        {"domain", [&](Answer<bool>& a) { gamer.GetValue(cut, "k", read(a), a.OnError()); }},
        {"value",
         [&](Answer<bool>& a) { gamer.SetValue("private", "k", JsonValue(bad), done(a), a.OnError()); }},
        {"member name",
         [&](Answer<bool>& a) {
             // These bytes have the shape of a two-byte character but are an overlong form, which
             // UTF-8 forbids. The case also shows that the names inside a value are checked, not
             // just its texts.
             gamer.SetValue("private", "k", Fields({{"\xc0\xaf", 1}}), done(a), a.OnError());
         }},
        {"board",
         [&](Answer<bool>& a) {
             gamer.PostScore(1, bad, ScoreOrder::HighToLow, "", false, "private", posted(a), a.OnError());
         }},
        {"score info",
         [&](Answer<bool>& a) {
             gamer.PostScore(1, "l1", ScoreOrder::HighToLow, cut, false, "private", posted(a), a.OnError());
         }},
        {"display name",
         [&](Answer<bool>& a) {
             gamer.SetProfile(Fields({{"displayName", JsonValue(bad)}}), read(a), a.OnError());
         }},
        {"network id",
         [&](Answer<bool>& a) {
             cloud.Login(
                 "gamecenter", bad, kNetworkSecret, [&a](const Gamer&) { a.OnSuccess()(true); }, a.OnError());
         }},
    };
    for (const Case& c : cases) {
        Answer<bool> answer;
        // Makes the call in the current frame, as the helper on the next line requires.
        c.call(answer);
        ExpectRefusedUnsent(answer, c.what, "a text is not valid UTF-8");
    }
    // A refused call leaves nothing behind in the client's list of pending requests.
    EXPECT_EQ(cloud.PendingCount(), 0u);
}

TEST_P(BackendFaultsTest, ValuesDeeperThanTheReadLimitAreRefusedAtWriteTime) {
    Answer<bool> deep;
    // One array more than the limit. Nested(kMaxValueDepth) is accepted below, so the arrays are
    // what counts and the number inside them adds no level.
    gamer.SetValue(
        "private", "deep", Nested(Engine::Backend::kMaxValueDepth + 1), [&deep] { deep.OnSuccess()(true); },
        deep.OnError());
    ExpectRefusedUnsent(deep, "one level too deep", "a value nests too deeply");
    Answer<bool> far;
    // Far past the limit, the value must still end in the same orderly error.
    gamer.SetValue(
        "private", "far", Nested(5000), [&far] { far.OnSuccess()(true); }, far.OnError());
    ExpectRefusedUnsent(far, "far too deep", "a value nests too deeply");
    // The deepest value allowed reads back whole, inside its answer.
    Answer<bool> deepest;
    // Kept in a variable because the value read back is compared with it as a whole, which would
    // show a level lost on the way.
    const JsonValue limit = Nested(Engine::Backend::kMaxValueDepth);
    gamer.SetValue(
        "private", "deepest", limit, [&deepest] { deepest.OnSuccess()(true); }, deepest.OnError());
    Wait(deepest);
    ASSERT_TRUE(deepest.value) << (deepest.error ? deepest.error->ToString() : "");
    EXPECT_EQ(Read("deepest"), limit);
}

INSTANTIATE_TEST_SUITE_P(BothTransports, BackendFaultsTest,
                         ::testing::Values(Transport::Embedded, Transport::Http), TransportName);

// ---- the service itself ----

class ServiceTest : public ::testing::Test {
protected:
    // Captures log output, so a test can look for details that a reply leaves out.
    TestSupport::CapturedLog log;
    TestSupport::TempFolder folder{"quabb-service"};
    ServiceSettings settings;
    // Declared last and therefore destroyed first, so the database is closed before its folder
    // goes.
    std::unique_ptr<BackendService> service;

    // A test may change the settings afterwards, but the running service does not take them up
    // until Reopen builds a new one. The false for l1 means high to low.
    void SetUp() override {
        settings.databasePath = folder / "backend.sqlite";
        settings.networkSecrets["gamecenter"] = kNetworkSecret;
        settings.boardLowToHigh["l1"] = false;
        Reopen();
    }
    // Stands for a restart on the same database file. The old service is released first, because
    // otherwise the new one would be built while the old still had the file open.
    void Reopen() {
        service.reset();
        service = std::make_unique<BackendService>(settings);
        ASSERT_TRUE(service->Open());
    }
    // Goes straight to Handle with no client in front, so a refusal seen here is the service's own
    // decision.
    ServiceReply Call(std::string_view operation, const JsonValue& args) {
        return service->Handle(operation, args, "", "");
    }
    // Returns just the id and the secret, under the argument names that player operations expect,
    // ready to be extended by With.
    JsonValue LogIn(const std::string& id) {
        const ServiceReply reply =
            Call("login",
                 Fields({{"network", "gamecenter"}, {"network_id", id}, {"network_secret", kNetworkSecret}}));
        EXPECT_TRUE(reply.Ok()) << reply.body.Dump();
        JsonValue auth = JsonValue::MakeObject();
        auth.Set("gamer_id", reply.body.Text("gamer_id"));
        auth.Set("gamer_secret", reply.body.Text("gamer_secret"));
        return auth;
    }
    // Takes its base by value and changes the copy, so one set of credentials can serve many
    // calls. A name already present is replaced, which lets a case override a single argument.
    static JsonValue With(JsonValue args, std::initializer_list<std::pair<const char*, JsonValue>> members) {
        for (const auto& [name, value] : members)
            args.Set(name, value);
        return args;
    }
};

TEST_F(ServiceTest, TheStoreRefusesAWriteOlderThanTheOneItHolds) {
    const JsonValue auth = LogIn("p");
    const JsonValue key = With(auth, {{"domain", "private"}, {"key", "SavedData"}});
    // The number in written decides, not the order of arrival. After a write at 200, one at 100 is
    // refused with 409 and leaves the value alone, while one at 300 replaces it.
    EXPECT_TRUE(Call("gamer.value.set", With(key, {{"value", "newer"}, {"written", 200}})).Ok());
    const ServiceReply older = Call("gamer.value.set", With(key, {{"value", "older"}, {"written", 100}}));
    EXPECT_EQ(older.status, 409);
    EXPECT_EQ(older.body.Text("name"), "OutdatedWrite");
    EXPECT_EQ(Call("gamer.value.get", key).body.Text("value"), "newer");
    EXPECT_TRUE(Call("gamer.value.set", With(key, {{"value", "newest"}, {"written", 300}})).Ok());
    EXPECT_EQ(Call("gamer.value.get", key).body.Text("value"), "newest");
}

// What the embedded path cannot send past the client, another caller of the service can.
TEST_F(ServiceTest, InvalidUtf8AndDeepValuesAreRefusedByTheServiceToo) {
    const JsonValue key = With(LogIn("p"), {{"domain", "private"}, {"key", "k"}});
    // Built from a good key with one argument overridden or added: a value with a stray byte, a
    // key cut off in mid-character, and a value one level too deep.
    const JsonValue cases[] = {With(key, {{"value", "a\xff"}}), With(key, {{"key", "\xe2\x82"}}),
                               With(key, {{"value", Nested(Engine::Backend::kMaxValueDepth + 1)}})};
    for (const JsonValue& args : cases) {
        const ServiceReply reply = Call("gamer.value.set", args);
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.body.Text("name"), "BadArgument");
    }
    // The refused writes stored nothing under the good key.
    EXPECT_EQ(Call("gamer.value.get", key).body.Text("name"), "KeyNotFound");
}

TEST_F(ServiceTest, AnonymousAccountsAreOffUnlessConfiguredAndThenRateLimited) {
    const JsonValue anonymous = Fields({{"network", "anonymous"}});
    // With the default settings this kind of login is refused as a bad argument, like a network
    // the service does not know.
    EXPECT_EQ(Call("login", anonymous).body.Text("name"), "BadArgument");
    settings.anonymousAccounts = true;
    settings.anonymousPerMinute = 3;
    // The service is built from the settings, so the two changes count only from here on.
    Reopen();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Call("login", anonymous).Ok()) << i;
    // The fourth login within the minute, one over the limit of three.
    const ServiceReply limited = Call("login", anonymous);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body.Text("name"), "TooManyRequests");
}

TEST_F(ServiceTest, StorageFailuresAnswerAGenericErrorAndLogTheDetail) {
    sqlite3* db = nullptr;
    // A second connection drops the table behind the running service's back, which makes its next
    // read of game values fail in SQLite.
    ASSERT_EQ(sqlite3_open(settings.databasePath.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE game_values", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const ServiceReply reply = Call("game.value.get", Fields({{"domain", "d"}, {"key", "k"}}));
    EXPECT_EQ(reply.status, 503);
    EXPECT_EQ(reply.body.Text("name"), "StorageError");
    // The caller gets the status and a general name but not the table's name. SQLite's own message
    // goes to the log.
    EXPECT_EQ(reply.body.Dump().find("game_values"), std::string::npos) << reply.body.Dump();
    EXPECT_TRUE(Engine::Log::Contains("no such table"));
}

// Equal scores rank by posting order, pages start anywhere down the board, and the ranking
// is the same after the service restarts.
TEST_F(ServiceTest, RanksFollowScoreThenPostingOrderAcrossARestart) {
    std::vector<JsonValue> players;
    // Player 3 leads with 90, then player 1 with 70. Players 0, 2 and 4 tie at 50 and keep the
    // order in which they posted.
    const std::int64_t scores[] = {50, 70, 50, 90, 50};
    for (int i = 0; i < 5; ++i) {
        players.push_back(LogIn("p" + std::to_string(i)));
        EXPECT_TRUE(
            Call("score.post",
                 With(players.back(),
                      {{"board", "l1"}, {"domain", "private"}, {"score", scores[i]}, {"order", "HighToLow"}}))
                .Ok());
    }
    // Returns the gamer ids of one page in rank order. The total must be 5 whatever the page, even
    // one past the end.
    auto order = [&](int count, int page) {
        std::vector<std::string> ids;
        const ServiceReply reply = Call(
            "score.best", Fields({{"board", "l1"}, {"domain", "private"}, {"count", count}, {"page", page}}));
        EXPECT_EQ(reply.body.Integer("total"), 5);
        for (const JsonValue& entry : reply.body.Find("scores")->AsArray())
            ids.push_back(entry.Text("gamer_id"));
        return ids;
    };
    auto id = [&](int i) { return players[static_cast<std::size_t>(i)].Text("gamer_id"); };
    const std::vector<std::string> expected = {id(3), id(1), id(0), id(2), id(4)};
    EXPECT_EQ(order(10, 1), expected);
    // With two rows to a page, page 2 starts at the third place and splits the three tied players:
    // 0 and 2 here, 4 alone on page 3. A page past the end is empty and not an error.
    EXPECT_EQ(order(2, 2), (std::vector<std::string>{id(0), id(2)}));
    EXPECT_EQ(order(2, 3), (std::vector<std::string>{id(4)}));
    EXPECT_TRUE(order(2, 4).empty());
    Reopen();
    // The order among equal scores has to be stored too, or the three tied players could change
    // places after a restart.
    EXPECT_EQ(order(10, 1), expected);
    // Player 2 is in fourth place, so pages of two put that player on page 2.
    const ServiceReply centred =
        Call("score.centered", With(players[2], {{"board", "l1"}, {"domain", "private"}, {"count", 2}}));
    EXPECT_EQ(centred.body.Integer("page"), 2);
    // A new best moves the player up; its new post comes after the other 70.
    EXPECT_TRUE(
        Call("score.post", With(players[4], {{"board", "l1"}, {"domain", "private"}, {"score", 70}})).Ok());
    // Player 4 now has 70 as well but reached it later than player 1, so takes third place and
    // pushes players 0 and 2 down. That post named no order, which a known board does not need.
    EXPECT_EQ(order(10, 1), (std::vector<std::string>{id(3), id(1), id(4), id(0), id(2)}));
    // Page 10001 of 100 rows would begin after a million rows. Unlike page 4 above, it is refused
    // instead of answered with an empty list.
    const ServiceReply tooDeep =
        Call("score.best", Fields({{"board", "l1"}, {"domain", "private"}, {"count", 100}, {"page", 10001}}));
    EXPECT_EQ(tooDeep.body.Text("name"), "BadArgument");
}

// A start that finds its store ready repeats none of its set-up as writes: the database keeps
// its bytes and the write-ahead log gets no frame. A changed board order is still written.
TEST_F(ServiceTest, AWarmStartWritesNothingAndAChangedSettingStillLands) {
    const JsonValue player = LogIn("p");
    ASSERT_TRUE(
        Call("score.post", With(player, {{"board", "l1"}, {"domain", "private"}, {"score", 40}})).Ok());
    ASSERT_TRUE(
        Call("gamer.value.set", With(player, {{"domain", "private"}, {"key", "k"}, {"value", "v"}})).Ok());
    // Closing the last connection moves the write-ahead log into the database file, so the bytes
    // read next hold everything stored so far.
    service.reset();
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string stored = bytesOf(settings.databasePath);
    ASSERT_FALSE(stored.empty());
    const std::string wal = settings.databasePath + "-wal";
    // A missing log counts as an empty one. The error_code overload reports a missing file without
    // throwing.
    const auto walFrames = [&] {
        std::error_code missing;
        const auto size = std::filesystem::file_size(wal, missing);
        return missing ? std::uintmax_t{0} : size;
    };

    Reopen();
    // Measured while the service is still open, because closing it would remove the log and hide
    // any writes. The comparison after the close then covers the database file itself.
    EXPECT_EQ(walFrames(), std::uintmax_t{0}) << "the set-up wrote to the log";
    service.reset();
    EXPECT_EQ(bytesOf(settings.databasePath), stored);

    // Turns the order of a board that already holds a score, so the new setting has to replace a
    // stored row.
    settings.boardLowToHigh["l1"] = true;
    Reopen();
    EXPECT_GT(walFrames(), std::uintmax_t{0});
    // A second connection reads the row while the service is running. It also sees what is still
    // only in the write-ahead log, so no close is needed first.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(settings.databasePath.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* order = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT low_to_high FROM boards WHERE board = 'l1'", -1, &order, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(order), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(order, 0), 1);
    // Finalized before the close, since sqlite3_close refuses to close a connection that still has
    // an open statement.
    sqlite3_finalize(order);
    sqlite3_close(db);
}

} // namespace
