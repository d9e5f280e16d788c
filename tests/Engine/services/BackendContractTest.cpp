/*
 * Runs the same client calls against an embedded back end and against one reached over HTTP, and
 * expects equal results from both. A test hands a call the success and error callbacks of a local
 * Answer, then has Wait step the host until that Answer is filled, and after that reads its value
 * or its error. Calls start from a Cloud, and a login through it gives the Gamer that player calls
 * need. The callbacks write into the test's locals, so a call is waited for before its Answer goes
 * out of scope. Two suites run over a single transport, because what they check exists only there.
 */
#include "BackendFixture.h"

#include "Engine/services/backend/BackendSeed.h"

#include <filesystem>
#include <fstream>
#include <vector>

using namespace BackendTests;
using Engine::JsonValue;
using Engine::Backend::BackendError;
using Engine::Backend::Cloud;
using Engine::Backend::ErrorCode;
using Engine::Backend::FailedRequest;
using Engine::Backend::Gamer;
using Engine::Backend::PostedScore;
using Engine::Backend::ScoreOrder;
using Engine::Backend::ScorePage;

namespace {

// Adds nothing to the fixture. A type of its own gives these tests a suite name that can be
// instantiated apart from the suites that run over one transport.
class BackendContractTest : public BackendTest {};

TEST_P(BackendContractTest, SetUpAndEveryCallAnswerOnceOnALaterFrameOnTheMainThread) {
    Answer<Cloud> setup;
    // Read before the call, so an answer given in the same frame would carry an equal number and
    // fail the comparison below.
    const int askedOn = host->FrameCount();
    Engine::Backend::BackendClient::Setup(settings, setup.OnSuccess(), setup.OnError());
    // No frame has been stepped yet, so a call counted here would mean that Setup answered from
    // inside itself.
    EXPECT_EQ(setup.calls, 0);
    Wait(setup);
    ASSERT_TRUE(setup.value);
    EXPECT_GT(setup.frame, askedOn);
    // The callback records the thread it ran on. An answer handed over straight from a worker
    // thread would differ from the test's own.
    EXPECT_EQ(setup.thread, std::this_thread::get_id());

    // A call made inside a frame's work is not answered in that frame either.
    Answer<Gamer> login;
    // Filled inside the posted work, because the frame that runs the work is the one the answer
    // must not share. The lambda holds references to these locals, which outlive it because the
    // login is waited for below.
    int loginAskedOn = -1;
    host->Post([&] {
        loginAskedOn = host->FrameCount();
        setup.value->Login("gamecenter", "player-one", kNetworkSecret, login.OnSuccess(), login.OnError());
    });
    Wait(login);
    // Five more frames give a second answer time to show up, so a count still at one afterwards
    // means the call was answered exactly once.
    Frames(5);
    EXPECT_EQ(login.calls, 1);
    EXPECT_GT(login.frame, loginAskedOn);
    EXPECT_EQ(setup.value->PendingCount(), 0u);
}

TEST_P(BackendContractTest, LoginLinksTheNetworkIdAndEachLoginReplacesTheSecret) {
    const Cloud cloud = SetUpCloud();
    const Gamer first = LogIn(cloud, "player-one");
    ASSERT_FALSE(first.GamerId().empty());
    EXPECT_FALSE(first.GamerSecret().empty());
    // Asserted rather than expected, since the next lines index the first link.
    ASSERT_EQ(first.Links().size(), 1u);
    EXPECT_EQ(first.Links()[0].network, "gamecenter");
    EXPECT_EQ(first.Links()[0].networkId, "player-one");
    EXPECT_EQ(first.ToString(), first.GamerId());

    // The same network id leads to the same gamer but a fresh secret, which leaves the handle in
    // first with a secret that no longer works.
    const Gamer again = LogIn(cloud, "player-one");
    EXPECT_EQ(again.GamerId(), first.GamerId());
    EXPECT_NE(again.GamerSecret(), first.GamerSecret());
    // Logging in another player in between must not disturb the first: the secret held by again
    // still has to resume below.
    EXPECT_NE(LogIn(cloud, "player-two").GamerId(), first.GamerId());

    Answer<Gamer> resumed, stale;
    // Both calls name the same gamer and differ only in the secret, so the 401 for the second can
    // only come from the secret having been replaced.
    cloud.ResumeSession(again.GamerId(), again.GamerSecret(), resumed.OnSuccess(), resumed.OnError());
    cloud.ResumeSession(first.GamerId(), first.GamerSecret(), stale.OnSuccess(), stale.OnError());
    Wait(resumed);
    Wait(stale);
    ASSERT_TRUE(resumed.value);
    EXPECT_EQ(resumed.value->GamerId(), first.GamerId());
    ASSERT_TRUE(stale.error);
    EXPECT_EQ(stale.error->code, ErrorCode::ServerError);
    EXPECT_EQ(stale.error->httpStatus, 401);
    EXPECT_EQ(stale.error->ServerName(), "BadGamerCredentials");
}

TEST_P(BackendContractTest, RefusedLoginsCarryStatusAndServerName) {
    const Cloud cloud = SetUpCloud();
    struct Case {
        const char* network;
        const char* networkId;
        const char* secret;
        int status;
        const char* name;
    };
    // Each row spoils one argument of an otherwise good login: the secret, the id, then the
    // network. A wrong secret is a refusal of credentials (401), while an empty id or an unknown
    // network is a malformed request (400).
    const Case cases[] = {
        {"gamecenter", "player-one", "wrong", 401, "BadNetworkCredentials"},
        {"gamecenter", "", kNetworkSecret, 400, "BadArgument"},
        {"elsewhere", "player-one", kNetworkSecret, 400, "BadArgument"},
    };
    for (const Case& c : cases) {
        Answer<Gamer> answer;
        cloud.Login(c.network, c.networkId, c.secret, answer.OnSuccess(), answer.OnError());
        Wait(answer);
        ASSERT_TRUE(answer.error) << c.network << "/" << c.networkId;
        EXPECT_EQ(answer.error->httpStatus, c.status) << c.network << "/" << c.networkId;
        EXPECT_EQ(answer.error->ServerName(), c.name) << c.network << "/" << c.networkId;
        // Only the presence of a message is checked, so its wording can change without breaking
        // the contract.
        EXPECT_EQ(answer.error->serverData->Text("message").empty(), false);
    }
}

TEST_P(BackendContractTest, PlayerValuesAreKeptPerPlayerAndDomain) {
    const Cloud cloud = SetUpCloud();
    const Gamer one = LogIn(cloud, "player-one");
    const Gamer two = LogIn(cloud, "player-two");
    // A plain key, one that would end a quoted SQL literal and start a statement of its own, and
    // one outside ASCII. All three must reach the store as data and come back unchanged.
    const std::string keys[] = {"SavedData", "quote'; DROP TABLE gamer_values; --", "ünïcode"};
    for (const std::string& key : keys) {
        Answer<bool> set;
        // The success callback of SetValue takes no argument, so the lambda stores true itself and
        // calls Note, which is what lets Wait see that the answer came.
        one.SetValue(
            "private", key, JsonValue("{\"a\":1}"), [&set] { set.value = true, set.Note(); }, set.OnError());
        Wait(set);
        ASSERT_TRUE(set.value) << key;
        // The value was written for player one in the private domain. Of these three reads the
        // first repeats both, the second changes the player and the third changes the domain, so a
        // store that ignored either one would be caught.
        Answer<JsonValue> mine, theirs, otherDomain;
        one.GetValue("private", key, mine.OnSuccess(), mine.OnError());
        two.GetValue("private", key, theirs.OnSuccess(), theirs.OnError());
        one.GetValue("public", key, otherDomain.OnSuccess(), otherDomain.OnError());
        Wait(mine);
        Wait(theirs);
        Wait(otherDomain);
        ASSERT_TRUE(mine.value) << key;
        EXPECT_EQ(mine.value->AsString(), "{\"a\":1}");
        ASSERT_TRUE(theirs.error) << key;
        EXPECT_EQ(theirs.error->ServerName(), "KeyNotFound");
        EXPECT_EQ(theirs.error->httpStatus, 404);
        EXPECT_TRUE(otherDomain.error) << key;
    }
}

TEST_P(BackendContractTest, SeededGameValuesAreReadByEveryone) {
    std::filesystem::create_directories(folder / "maps");
    // The file's name without its extension becomes the key MapData_1, while the manifest is
    // stored as MapManifest. No second map is written, so MapData_2 has to be missing later.
    std::ofstream(folder / "maps/MapData_1.json") << R"({"a":[],"b":1,"c":2})";
    std::ofstream(folder / "maps/manifest.json") << R"({"a":[{"a":"0.11","c":2,"d":1}]})";
    // Over HTTP the fixture's running service is seeded directly. The embedded service lives
    // inside the client, which is not set up yet, so a second service is opened on the same
    // database file and ends with this block, before SetUpCloud runs.
    if (GetParam() == Transport::Http) {
        ASSERT_TRUE(Engine::Backend::SeedGameValues(*service, folder / "maps", folder / "maps/manifest.json")
                        .manifestStored);
    } else {
        Engine::Backend::ServiceSettings local;
        local.databasePath = settings.databasePath;
        Engine::Backend::BackendService embedded(local);
        ASSERT_TRUE(embedded.Open());
        ASSERT_TRUE(Engine::Backend::SeedGameValues(embedded, folder / "maps", folder / "maps/manifest.json")
                        .manifestStored);
    }
    const Cloud cloud = SetUpCloud();
    Answer<JsonValue> manifest, map, missing;
    cloud.GameValue("private", "MapManifest", manifest.OnSuccess(), manifest.OnError());
    cloud.GameValue("private", "MapData_1", map.OnSuccess(), map.OnError());
    cloud.GameValue("private", "MapData_2", missing.OnSuccess(), missing.OnError());
    Wait(manifest);
    Wait(map);
    Wait(missing);
    ASSERT_TRUE(manifest.value);
    // Compared character for character: seeding keeps the text of the file and does not write the
    // JSON out anew.
    EXPECT_EQ(manifest.value->AsString(), R"({"a":[{"a":"0.11","c":2,"d":1}]})");
    ASSERT_TRUE(map.value);
    EXPECT_EQ(map.value->AsString(), R"({"a":[],"b":1,"c":2})");
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->ServerName(), "KeyNotFound");
}

// 25 players with scores 10, 20, ... 250 on a high-to-low board.
class LeaderboardTest : public BackendTest {
protected:
    // Has to run before gamers or the member cloud is used. Player i scores (i + 1) * 10 and so
    // ranks 25 - i: gamers[24] has 250 and rank 1, gamers[14] has 150 and rank 11, gamers[0] has
    // 10 and rank 25.
    void Fill() {
        cloud = SetUpCloud();
        // Sized up front and never grown, because the waiting callbacks write into the elements
        // and a reallocation would move them.
        std::vector<Answer<Gamer>> logins(25);
        for (int i = 0; i < 25; ++i)
            cloud.Login("gamecenter", "player-" + std::to_string(i), kNetworkSecret, logins[i].OnSuccess(),
                        logins[i].OnError());
        for (auto& login : logins)
            Wait(login);
        // Collected by index after all the waits, so gamers[i] is player-i whatever order the
        // answers arrived in.
        for (auto& login : logins)
            gamers.push_back(*login.value);
        std::vector<Answer<PostedScore>> posts(25);
        for (int i = 0; i < 25; ++i) {
            // Sent with null callbacks, so nothing here waits for the profile or looks at its
            // result.
            gamers[i].SetProfile(JsonValue::MakeObject(), nullptr, nullptr);
            // All 25 posts are under way together. Their scores differ, so the order in which they
            // arrive cannot change a rank.
            gamers[i].PostScore((i + 1) * 10, "l1", ScoreOrder::HighToLow, "", false, "private",
                                posts[i].OnSuccess(), posts[i].OnError());
        }
        for (auto& post : posts)
            Wait(post);
    }
    // Asks for pages of ten. A failure is recorded with the error's text, and an empty page is
    // returned instead of reading a value that is not there.
    ScorePage Centered(const Gamer& gamer) {
        Answer<ScorePage> page;
        gamer.CenteredScore("l1", 10, "private", page.OnSuccess(), page.OnError());
        Wait(page);
        EXPECT_TRUE(page.value) << (page.error ? page.error->ToString() : "");
        return page.value.value_or(ScorePage{});
    }
    // Keeps the order of the page, so comparing the result catches gaps and misplaced rows as well
    // as wrong numbers.
    static std::vector<std::int64_t> Ranks(const ScorePage& page) {
        std::vector<std::int64_t> ranks;
        for (const auto& entry : page.scores)
            ranks.push_back(entry.rank);
        return ranks;
    }

    Cloud cloud;
    // Indexed by player number, filled by Fill.
    std::vector<Gamer> gamers;
};

// A centred page is the whole block of ten that holds the player's rank, not a window with the
// player in the middle. Rank 1 gives page 1, rank 11 gives page 2 with that player in its first
// row, and rank 25 gives page 3.
TEST_P(LeaderboardTest, CentredPagesAreAlignedToTensAtTheTopMiddleAndBottom) {
    Fill();
    const ScorePage top = Centered(gamers[24]); // 250, the best
    EXPECT_EQ(top.page, 1);
    EXPECT_EQ(Ranks(top), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(top.scores.front().value, 250);
    EXPECT_EQ(top.scores.front().gamerId, gamers[24].GamerId());
    EXPECT_FALSE(top.HasPrevious());
    EXPECT_TRUE(top.HasNext());

    const ScorePage eleventh = Centered(gamers[14]); // 150 is 11th
    EXPECT_EQ(eleventh.page, 2);
    EXPECT_EQ(eleventh.scores.front().rank, 11);
    EXPECT_EQ(eleventh.scores.front().value, 150);

    const ScorePage bottom = Centered(gamers[0]); // 10, the last of 25
    EXPECT_EQ(bottom.page, 3);
    // The last page is not padded or shifted up to hold ten: after two full pages, five of the 25
    // rows are left.
    EXPECT_EQ(Ranks(bottom), (std::vector<std::int64_t>{21, 22, 23, 24, 25}));
    EXPECT_EQ(bottom.scores.back().value, 10);
    EXPECT_FALSE(bottom.HasNext());
    EXPECT_TRUE(bottom.HasPrevious());

    Answer<ScorePage> previous, beyond;
    bottom.FetchPrevious(previous.OnSuccess(), previous.OnError());
    // Going past the last page is answered through the error callback with the client's own
    // BadArgument, not with an empty page.
    bottom.FetchNext(beyond.OnSuccess(), beyond.OnError());
    Wait(previous);
    Wait(beyond);
    ASSERT_TRUE(previous.value);
    EXPECT_EQ(previous.value->page, 2);
    EXPECT_EQ(previous.value->scores.front().rank, 11);
    ASSERT_TRUE(beyond.error);
    EXPECT_EQ(beyond.error->code, ErrorCode::BadArgument);
}

TEST_P(LeaderboardTest, PostingKeepsTheBetterScoreUnlessForced) {
    Fill();
    struct Case {
        std::int64_t score;
        bool force;
        bool improved;
        std::int64_t kept;
    };
    // The rows depend on their order, as each post meets the score the one before it left. 5 loses
    // to 250, an equal 250 is no improvement, 300 wins, and a forced 7 replaces 300 and is
    // reported as improved although it is worse.
    const Case cases[] = {
        {5, false, false, 250}, {250, false, false, 250}, {300, false, true, 300}, {7, true, true, 7}};
    for (const Case& c : cases) {
        Answer<PostedScore> post;
        gamers[24].PostScore(c.score, "l1", ScoreOrder::HighToLow, "", c.force, "private", post.OnSuccess(),
                             post.OnError());
        Wait(post);
        ASSERT_TRUE(post.value);
        EXPECT_EQ(post.value->improved, c.improved) << c.score;
        Answer<ScorePage> best;
        // A page of 100 holds all 25 players, so the gamer is found at any rank, even after the
        // forced 7 drops them to the last place.
        gamers[24].BestHighScores("l1", 100, 1, "private", best.OnSuccess(), best.OnError());
        Wait(best);
        ASSERT_TRUE(best.value);
        // None of the expected scores is -1, so a player missing from the page fails the check
        // too.
        std::int64_t mine = -1;
        for (const auto& entry : best.value->scores)
            if (entry.gamerId == gamers[24].GamerId()) mine = entry.value;
        EXPECT_EQ(mine, c.kept) << c.score;
    }
}

TEST_P(LeaderboardTest, ALowToHighBoardRanksTheSmallestFirstAndAPlayerWithoutScoreIsMissing) {
    // Hides the member of the same name. Fill is not called, because this board should hold
    // nothing but the scores posted here.
    const Cloud cloud = SetUpCloud();
    const Gamer fast = LogIn(cloud, "fast");
    const Gamer slow = LogIn(cloud, "slow");
    const Gamer idle = LogIn(cloud, "idle");
    Answer<PostedScore> a, b, worse;
    fast.PostScore(30, "times", ScoreOrder::LowToHigh, "", false, "private", a.OnSuccess(), a.OnError());
    slow.PostScore(90, "times", ScoreOrder::LowToHigh, "", false, "private", b.OnSuccess(), b.OnError());
    // The 30 must be stored before the 40 is sent. On this board 40 is the worse score, and it can
    // only be turned down against a better one already held.
    Wait(a);
    Wait(b);
    fast.PostScore(40, "times", ScoreOrder::LowToHigh, "", false, "private", worse.OnSuccess(),
                   worse.OnError());
    Wait(worse);
    EXPECT_FALSE(worse.value->improved);
    Answer<ScorePage> page, none;
    slow.CenteredScore("times", 10, "private", page.OnSuccess(), page.OnError());
    // This player is logged in but never posted. With no rank to centre on, the call fails with
    // MissingScore, and the other page shows two rows for three players.
    idle.CenteredScore("times", 10, "private", none.OnSuccess(), none.OnError());
    Wait(page);
    Wait(none);
    ASSERT_TRUE(page.value);
    ASSERT_EQ(page.value->scores.size(), 2u);
    EXPECT_EQ(page.value->scores[0].value, 30);
    EXPECT_EQ(page.value->scores[1].gamerId, slow.GamerId());
    ASSERT_TRUE(none.error);
    EXPECT_EQ(none.error->ServerName(), "MissingScore");
}

TEST_P(BackendContractTest, AFailedRequestIsRetriedOnceAfterItsDelayThenAborted) {
    const Cloud cloud = SetUpCloud();
    std::vector<std::string> hookCalls;
    // Called for a failed attempt that may still be retried. UserData stays with the request
    // between attempts, so finding it empty means the first failure. The stored number is only a
    // mark and is never read.
    cloud.SetFailedRequestHook([&](FailedRequest& request) {
        if (!request.UserData()) {
            hookCalls.push_back("retry " + request.Url());
            request.UserData() = std::make_shared<int>(1);
            request.RetryIn(1000);
        } else {
            hookCalls.push_back("abort " + request.Url());
            request.Abort();
        }
    });

    // Fails once, then the retry reaches the service.
    cloud.Failures().FailUnreachable("login");
    Answer<Gamer> recovered;
    cloud.Login("gamecenter", "player-one", kNetworkSecret, recovered.OnSuccess(), recovered.OnError());
    // Four steps of 0.125 make half a second, short of the 1000 ms asked for. The hook has run by
    // then, but the retry must not have gone out.
    for (int i = 0; i < 4; ++i)
        host->Step(0.125f);
    ASSERT_EQ(hookCalls.size(), 1u);
    EXPECT_EQ(recovered.calls, 0) << "the retry waits its delay";
    Wait(recovered);
    ASSERT_TRUE(recovered.value);
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix and leaves the rest of the URL open.
    EXPECT_EQ(hookCalls[0].rfind("retry ", 0), 0u);
    EXPECT_NE(hookCalls[0].find("/v1/login"), std::string::npos);

    // Fails twice: one retry, then the abort is the caller's failure.
    hookCalls.clear();
    // Two failures use up both the first attempt and its retry, so the hook sees the same request
    // a second time and aborts it.
    cloud.Failures().FailUnreachable("game.value.get", 2);
    Answer<JsonValue> lost;
    cloud.GameValue("private", "MapManifest", lost.OnSuccess(), lost.OnError());
    host->SetTimeScale(0.0f); // the delay is real time
    // At most 12 steps of 0.25, three seconds in all, leave ample room for the one-second delay.
    // The bound turns a retry that never fires into a failed check rather than an endless loop.
    for (int i = 0; i < 12 && lost.calls == 0; ++i)
        host->Step(0.25f);
    // Gives a second answer time to arrive before the count is checked.
    Frames(3);
    ASSERT_EQ(hookCalls.size(), 2u);
    EXPECT_EQ(hookCalls[1].rfind("abort ", 0), 0u);
    EXPECT_EQ(lost.calls, 1);
    ASSERT_TRUE(lost.error);
    EXPECT_EQ(lost.error->code, ErrorCode::NetworkError);
}

TEST_P(BackendContractTest, AnInjectedServiceErrorSkipsTheRetryHookAndKeepsItsServerData) {
    const Cloud cloud = SetUpCloud();
    int hookCalls = 0;
    // Only counts. The injected failure is an answer from a service, not a lost connection, so
    // there is nothing to retry and the hook must stay silent.
    cloud.SetFailedRequestHook([&](FailedRequest&) { ++hookCalls; });
    cloud.Failures().FailWith("resume", 403, "Forbidden", "go away");
    Answer<Gamer> answer;
    // The id and the secret are made up, so the 403 and its text can only come from the injected
    // failure.
    cloud.ResumeSession("x", "y", answer.OnSuccess(), answer.OnError());
    Wait(answer);
    EXPECT_EQ(hookCalls, 0);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->code, ErrorCode::ServerError);
    EXPECT_EQ(answer.error->httpStatus, 403);
    EXPECT_EQ(answer.error->ServerName(), "Forbidden");
    EXPECT_EQ(answer.error->info, "go away");
}

TEST_P(BackendContractTest, WhatACallbackThrowsReachesTheUnhandledErrorHook) {
    std::vector<std::string> caught;
    // The hook belongs to BackendClient and not to a Cloud, so it can be in place before the
    // set-up makes its first callback.
    Engine::Backend::BackendClient::SetUnhandledErrorHook(
        [&](const std::exception& e) { caught.push_back(e.what()); });
    const Cloud cloud = SetUpCloud();
    Answer<Gamer> marker;
    cloud.Login(
        "gamecenter", "player-one", kNetworkSecret,
        [&](const Gamer&) {
            // Noted before the throw, since nothing after it runs and Wait would otherwise have no
            // sign that the callback was reached.
            marker.Note();
            throw std::runtime_error("handler broke");
        },
        marker.OnError());
    Wait(marker);
    // The exception has to end up in the hook, once, and not leave through the host's frame, where
    // it would break off the test.
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0], "handler broke");
}

// The embedded back end's database stays open while its client lives: its write-ahead file
// is removed only as the last connection closes.
class EmbeddedLifetimeTest : public BackendTest {};

TEST_P(EmbeddedLifetimeTest, AnswersStillWaitingWhenTheHostEndsDoNotKeepTheClientAlive) {
    const std::string journal = settings.databasePath + "-wal";
    {
        // The handles end with this block. After it, only the copies captured by the waiting
        // callbacks could still keep the client alive.
        Cloud cloud = SetUpCloud();
        Gamer gamer = LogIn(cloud, "player-one");
        // Shows that the file is there while the client lives. Without this, its absence at the
        // end would prove nothing.
        ASSERT_TRUE(std::filesystem::exists(journal));
        // Each waiting answer holds a handle, as a game's callback that keeps the cloud does.
        gamer.GetValue(
            "private", "progress", [cloud](const JsonValue&) {}, [gamer](const BackendError&) {});
        cloud.GameValue(
            "private", "maps", [gamer](const JsonValue&) {}, [cloud](const BackendError&) {});
        // No frame has been stepped since the two calls, so they are still unanswered when the
        // block ends.
        EXPECT_GT(cloud.PendingCount(), 0u);
    }
    // Ends the host with answers undelivered. Their callbacks have to be dropped along with the
    // handles they hold, or the database connection would stay open and the file would remain.
    host.reset();
    EXPECT_FALSE(std::filesystem::exists(journal)) << "the client outlived its host";
}

INSTANTIATE_TEST_SUITE_P(Embedded, EmbeddedLifetimeTest, ::testing::Values(Transport::Embedded),
                         TransportName);

INSTANTIATE_TEST_SUITE_P(BothTransports, BackendContractTest,
                         ::testing::Values(Transport::Embedded, Transport::Http), TransportName);
// The embedded back end takes its credentials from the same settings, so only a service
// elsewhere can refuse them.
class ServiceCredentialsTest : public BackendTest {};

TEST_P(ServiceCredentialsTest, WrongApplicationCredentialsFailTheSetUp) {
    // Changed after the fixture has started its service, so only the client presents the wrong
    // secret.
    settings.apiSecret = "not the secret";
    Answer<Cloud> setup;
    Engine::Backend::BackendClient::Setup(settings, setup.OnSuccess(), setup.OnError());
    Wait(setup);
    // The credentials are checked during the set-up itself, so a wrong secret yields no Cloud at
    // all instead of failing at the first call made through one.
    ASSERT_TRUE(setup.error);
    EXPECT_EQ(setup.error->httpStatus, 401);
    EXPECT_EQ(setup.error->ServerName(), "BadApiCredentials");
}

INSTANTIATE_TEST_SUITE_P(Http, ServiceCredentialsTest, ::testing::Values(Transport::Http), TransportName);
INSTANTIATE_TEST_SUITE_P(BothTransports, LeaderboardTest,
                         ::testing::Values(Transport::Embedded, Transport::Http), TransportName);

} // namespace
