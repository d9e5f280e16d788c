// Analytics hits: their exact text, what is dropped, the offline queue and its flush, and the
// proxy's road to a loopback collector and to the local sink.

#include "ExternalShared/serialization/storage/PersistenceFixture.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/platform/Clock.h"
#include "Engine/platform/DeploymentSettings.h"
#include "Engine/platform/NetworkReachability.h"
#include "Engine/platform/WebRequests.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/startup/Global.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "ExternalShared/services/analytics/AnalyticsHolder.h"
#include "ExternalShared/services/analytics/GoogleAnalytics.h"
#include "ExternalShared/services/analytics/GoogleAnalyticsProxy.h"
#include "ExternalShared/services/rate/RateHelper.h"
#include "support/LoopbackServer.h"
#include "support/RecordingAnalytics.h"
#include "support/StepUntil.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::RecordingAnalytics;

constexpr const char* kEndpoint = RecordingAnalytics::kEndpoint;
// Start of the GET hits that AnalyticsTest expects, with the parameters in this fixed order. cid
// is Guest because SetUp leaves the user id empty, and av comes from AppVersionString and not from
// the interface. It ends in & so that a test can append its own t= part.
constexpr const char* kBase = "https://collect.example/collect?v=1&tid=UA-1-2&cid=Guest&an=Quabb&av=0.11-a&";

class AnalyticsTest : public ::testing::Test {
protected:
    // The statics are reset before the test's own user id, version and interface go in, so that
    // the reset can't wipe them.
    void SetUp() override {
        FrameworkStatics::ResetForTests();
        Global::UserId("");
        Global::AppVersionString("0.11-a");
        analytics = std::make_shared<RecordingAnalytics>();
        GoogleAnalytics::SetInterface(analytics);
        Engine::Clock::SetForTests(&clock);
    }
    // The global clock points at a member of this fixture, so it must be let go before the fixture
    // is destroyed.
    void TearDown() override {
        Engine::Clock::ResetForTests();
        FrameworkStatics::ResetForTests();
        Global::UserId("");
        Global::AppVersionString("");
    }

    std::shared_ptr<RecordingAnalytics> analytics;
    // Starts 1000 seconds after the Unix epoch and is moved by Advance, so the age of a queued hit
    // can be predicted to the millisecond.
    Engine::ManualClock clock{Engine::Clock::kUnixEpochTicks + 1000 * Engine::Clock::kTicksPerSecond};
};

TEST_F(AnalyticsTest, ValuesAreEscapedByTheProtocolsRules) {
    // Escaping works byte by byte with lower-case hex. A space turns into +, letters, digits and
    // -_.~*() pass unchanged, and the two UTF-8 bytes C3 A9 give %c3%a9. A slash is escaped too,
    // so "a b/c" becomes "a+b%2fc".
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"a b/c", "a+b%2fc"},
        {"plain-Text_1.~*()", "plain-Text_1.~*()"},
        {"&;:<>=?'/", "%26%3b%3a%3c%3e%3d%3f%27%2f"},
        {"\\!#%+$,{}", "%5c%21%23%25%2b%24%2c%7b%7d"},
        {"|^[]@\"`", "%7c%5e%5b%5d%40%22%60"},
        {"\t\n\x7f", "%09%0a%7f"},
        {"\xc3\xa9", "%c3%a9"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GoogleAnalytics::Escape(c.text), c.escaped);
    }
}

TEST_F(AnalyticsTest, HitsReadExactlyAsTheProtocolWantsThem) {
    const std::string base = kBase;
    struct Case {
        const char* name;
        void (*log)();
        std::string expected;
    };
    // An empty label is left out, and a value may come without one: the call with "" and "3" has
    // ev=3 but no el. A non-fatal exception writes exf=0, while a fatal one without text adds
    // nothing after t=exception.
    const Case cases[] = {
        {"event", [] { GoogleAnalytics::LogEvent("Session", "Start"); },
         base + "t=event&ec=Session&ea=Start"},
        {"event with label", [] { GoogleAnalytics::LogEvent("Menu", "open", "a b/c"); },
         base + "t=event&ec=Menu&ea=open&el=a+b%2fc"},
        {"event with label and value", [] { GoogleAnalytics::LogEvent("Menu", "open", "x", "12"); },
         base + "t=event&ec=Menu&ea=open&el=x&ev=12"},
        {"event with value only", [] { GoogleAnalytics::LogEvent("Menu", "open", "", "3"); },
         base + "t=event&ec=Menu&ea=open&ev=3"},
        {"button", [] { GoogleAnalytics::LogButtonPressed("Play"); }, base + "t=event&ec=Button&ea=Play"},
        {"screen", [] { GoogleAnalytics::LogScreen("Main Menu"); }, base + "t=screenview&cd=Main+Menu"},
        {"exception", [] { GoogleAnalytics::LogException("bad: thing", false); },
         base + "t=exception&exd=bad%3a+thing&exf=0"},
        {"fatal exception without text", [] { GoogleAnalytics::LogException("", true); },
         base + "t=exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one recorder, so it is emptied first; the size check then shows that the
        // call sent exactly one hit.
        analytics->sent.clear();
        c.log();
        ASSERT_EQ(analytics->sent.size(), 1u);
        EXPECT_EQ(analytics->sent[0], c.expected);
    }
}

TEST_F(AnalyticsTest, ClientIdIsThePlayersOwnOrGuestAndIsEscaped) {
    GoogleAnalytics::LogEvent("a", "b");
    // Put in raw, this id would add a second tid parameter to the hit. Escaped, it stays one
    // value: id%26tid%3dother.
    Global::UserId("id&tid=other");
    GoogleAnalytics::LogEvent("a", "b");
    ASSERT_EQ(analytics->sent.size(), 2u);
    EXPECT_NE(analytics->sent[0].find("&cid=Guest&"), std::string::npos);
    EXPECT_NE(analytics->sent[1].find("&cid=id%26tid%3dother&"), std::string::npos);
}

TEST_F(AnalyticsTest, HitsWithoutAccountOrNamesAreDropped) {
    struct Case {
        const char* name;
        void (*arrange)(RecordingAnalytics&);
        void (*log)();
    };
    // The arrange step spoils one property of the interface and the log step makes a hit that
    // would otherwise go out. A tracking id with & in it is refused outright, unlike the client
    // id, which is escaped.
    const Case cases[] = {
        {"empty category", [](RecordingAnalytics&) {}, [] { GoogleAnalytics::LogEvent("", "a"); }},
        {"empty action", [](RecordingAnalytics&) {}, [] { GoogleAnalytics::LogEvent("c", ""); }},
        {"empty screen", [](RecordingAnalytics&) {}, [] { GoogleAnalytics::LogScreen(""); }},
        {"no tracking id", [](RecordingAnalytics& a) { a.trackingId.clear(); },
         [] { GoogleAnalytics::LogEvent("c", "a"); }},
        {"tracking id that would add parameters", [](RecordingAnalytics& a) { a.trackingId = "UA-1&uip=1"; },
         [] { GoogleAnalytics::LogEvent("c", "a"); }},
        {"no app name", [](RecordingAnalytics& a) { a.appName.clear(); },
         [] { GoogleAnalytics::LogEvent("c", "a"); }},
        {"no app version", [](RecordingAnalytics& a) { a.appVersion.clear(); },
         [] { GoogleAnalytics::LogEvent("c", "a"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case keeps an id or name cleared by one case from causing the
        // drop in the next.
        analytics = std::make_shared<RecordingAnalytics>();
        c.arrange(*analytics);
        GoogleAnalytics::SetInterface(analytics);
        c.log();
        EXPECT_TRUE(analytics->sent.empty());
        // Dropped means gone: the hit isn't put in the offline queue either.
        EXPECT_TRUE(analytics->holder.Entries.empty());
    }
    GoogleAnalytics::SetInterface(nullptr);
    GoogleAnalytics::LogEvent("c", "a"); // no interface: dropped, no crash
}

TEST_F(AnalyticsTest, HitOf2000CharactersOrMoreIsDropped) {
    // The label is padded with x, which escapes to itself, so the hit is exactly prefix.size()
    // plus the label long. 1999 characters go out whole; 2000 are dropped, not cut short.
    const std::string prefix = std::string(kBase) + "t=event&ec=c&ea=a&el=";
    for (const std::size_t length : {std::size_t{1999}, std::size_t{2000}}) {
        SCOPED_TRACE(length);
        analytics->sent.clear();
        GoogleAnalytics::LogEvent("c", "a", std::string(length - prefix.size(), 'x'));
        if (length < GoogleAnalytics::URLMaxLength) {
            ASSERT_EQ(analytics->sent.size(), 1u);
            EXPECT_EQ(analytics->sent[0].size(), length);
        } else {
            EXPECT_TRUE(analytics->sent.empty());
        }
    }
}

TEST_F(AnalyticsTest, OfflineHitsAreQueuedAndFlushedWithTheirAge) {
    analytics->online = false;
    GoogleAnalytics::LogEvent("old", "two days");
    // The two steps of the clock, 172795 s and 5 s, leave the first hit two days old and the
    // second 5 seconds. qt is in milliseconds, so the second reads 5000; the first would be
    // 172800000 but is held at 100800000, which is 28 hours.
    clock.Advance(2 * 24 * 3600 * Engine::Clock::kTicksPerSecond - 5 * Engine::Clock::kTicksPerSecond);
    GoogleAnalytics::LogEvent("recent", "five seconds");
    clock.Advance(5 * Engine::Clock::kTicksPerSecond);
    ASSERT_EQ(analytics->holder.Entries.size(), 2u);
    EXPECT_TRUE(analytics->sent.empty());

    GoogleAnalytics::Dispatch(); // still offline: nothing moves
    EXPECT_EQ(analytics->holder.Entries.size(), 2u);

    analytics->online = true;
    GoogleAnalytics::Dispatch();
    ASSERT_EQ(analytics->sent.size(), 2u);
    EXPECT_EQ(analytics->sent[0], std::string(kBase) + "t=event&ec=old&ea=two+days&qt=100800000");
    EXPECT_EQ(analytics->sent[1], std::string(kBase) + "t=event&ec=recent&ea=five+seconds&qt=5000");
    EXPECT_TRUE(analytics->holder.Entries.empty());
    GoogleAnalytics::Dispatch();
    EXPECT_EQ(analytics->sent.size(), 2u) << "a flushed hit is sent once";
}

TEST_F(AnalyticsTest, QueuedHitsFromAFileAreCheckedBeforeTheyLeave) {
    const std::int64_t now = Engine::Clock::UtcNow();
    // Queued times and addresses are checked at the flush. A time 60 s ahead of the clock gives
    // age 0 and not a negative qt. A URL for another endpoint is thrown away unsent. INT64_MIN
    // would overflow a plain subtraction from now, yet has to end at the same cap as an ordinary
    // old hit.
    analytics->holder.Entries = {
        {now + 60 * Engine::Clock::kTicksPerSecond, std::string(kBase) + "t=event&ec=clock&ea=back"},
        {now, "https://elsewhere.example/collect?v=1"},
        {INT64_MIN, std::string(kBase) + "t=event&ec=very&ea=old"},
    };
    GoogleAnalytics::Dispatch();
    ASSERT_EQ(analytics->sent.size(), 2u);
    EXPECT_EQ(analytics->sent[0], std::string(kBase) + "t=event&ec=clock&ea=back&qt=0");
    EXPECT_EQ(analytics->sent[1], std::string(kBase) + "t=event&ec=very&ea=old&qt=100800000");
    EXPECT_TRUE(analytics->holder.Entries.empty());
}

TEST_F(AnalyticsTest, OfflineQueueKeepsTheNewestHitsUpToItsCap) {
    analytics->online = false;
    // The bound is inclusive, so one hit more than the cap is logged: 0 to 500 for a cap of 500.
    // The oldest, ea=0, is pushed out, which leaves ea=1 at the front and ea=500 at the back.
    for (std::size_t i = 0; i <= AnalyticsHolder::MaxEntries; ++i)
        GoogleAnalytics::LogEvent("n", std::to_string(i));
    ASSERT_EQ(analytics->holder.Entries.size(), AnalyticsHolder::MaxEntries);
    EXPECT_NE(analytics->holder.Entries.front().URL.find("&ea=1"), std::string::npos);
    EXPECT_NE(analytics->holder.Entries.back().URL.find("&ea=500"), std::string::npos);
}

TEST_F(AnalyticsTest, PostedEventsCarryTheInterfacesVersionAndNeverQueue) {
    GoogleAnalytics::LogEventPost("c", "a");
    ASSERT_EQ(analytics->posted.size(), 1u);
    EXPECT_EQ(analytics->posted[0].first, kEndpoint);
    // The GET hits say "0.11-a"; the body keeps the interface's own version.
    EXPECT_EQ(analytics->posted[0].second, "v=1&tid=UA-1-2&cid=Guest&an=Quabb&av=1.0&t=event&ec=c&ea=a");
    // A post made offline is lost: it is neither sent nor stored, while a GET hit would wait in
    // the queue.
    analytics->online = false;
    GoogleAnalytics::LogEventPost("c", "a");
    EXPECT_EQ(analytics->posted.size(), 1u);
    EXPECT_TRUE(analytics->holder.Entries.empty());
}

// The proxy on a host: hits to a loopback collector or the local sink, the session's events.
class AnalyticsProxyTest : public PersistenceFixture {
protected:
    // InitializePlugin is left to the tests, because they must first choose the deployment
    // settings and the reachability under which the session starts.
    void SetUp() override {
        PersistenceFixture::SetUp();
        FrameworkStatics::ResetForTests();
        Vexo::RegisterFrameworkModule();
        Global::UserId("");
        NewGame();
        GoogleAnalyticsProxy::BeforeSceneLoad();
    }
    // The host is destroyed before the overrides its objects run with are undone.
    void TearDown() override {
        host.reset();
        Engine::NetworkReachability::ResetForTests();
        Engine::DeploymentSettings::ResetForTests();
        Global::AppVersionString("");
        PersistenceFixture::TearDown();
    }
    // A hit kept on the device is one line of text in this file, so the tests can compare the
    // whole content, order included.
    std::string SinkText() {
        return ReadFile(Engine::Paths::PersistentDataPath() + "/" +
                        std::string(GoogleAnalyticsProxySettings::LocalSinkFile));
    }
};

TEST_F(AnalyticsProxyTest, StartSendsTheQueuedHitsThenTheSessionStartToTheCollector) {
    TestSupport::LoopbackServer server;
    const std::string endpoint = server.Url("/collect");
    Engine::DeploymentSettings::SetForTests(
        {{"analytics.trackingId", "UA-9"}, {"analytics.endpoint", endpoint}});
    // The stored hit begins with the configured endpoint, since one for another address would be
    // dropped at the flush. Its age is added as qt when it leaves.
    StorageManager::Data<AnalyticsHolder>()->Entries.push_back(
        {Engine::Clock::UtcNow(), endpoint + "?v=1&tid=UA-9&cid=Guest&an=Quabb&av=0.11-a&t=event&ec=q&ea=1"});

    GoogleAnalyticsProxy::InitializePlugin();
    std::vector<Engine::SceneObject*> kept;
    // The roots kept across loads are collected to find the session object by name; without it
    // there a scene change would take the session's callbacks along.
    Engine::Scenes::KeptAcrossLoads().CollectRoots(kept);
    EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [](Engine::SceneObject* object) {
        return object->Name() == GoogleAnalyticsProxy::CallbackObjectName;
    })) << "the session object survives scene loads";
    // Answer 0 is reported as ea=yes in the category rate, through the same proxy as the session
    // events.
    RateHelper::SendAnalytics(0);
    ASSERT_TRUE(TestSupport::StepUntil(*host, [&] { return server.Calls("/collect") >= 3; }));
    std::vector<std::string> got = server.Collected();
    // The three requests may arrive in a different order, so they are sorted before the
    // comparison. Capitals sort ahead of small letters, which puts ec=Session before ec=q and
    // ec=rate.
    std::sort(got.begin(), got.end());
    const std::string base = "v=1&tid=UA-9&cid=Guest&an=Quabb&av=0.11-a&t=event&";
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], base + "ec=Session&ea=Start");
    // The age depends on how much time has passed since the entry was made, so its digits are left
    // open.
    EXPECT_TRUE(got[1].starts_with(base + "ec=q&ea=1&qt=")) << got[1];
    EXPECT_EQ(got[2], base + "ec=rate&ea=yes");
    EXPECT_TRUE(StorageManager::Data<AnalyticsHolder>()->Entries.empty());
}

TEST_F(AnalyticsProxyTest, WithoutASafeEndpointHitsStayInTheLocalSink) {
    // An empty address, plain http to a remote host and a scheme such as ftp fall back to
    // LocalEndpoint. The last of them is still set when the plugin starts below, so the session
    // start lands in the sink.
    for (const char* configured : {"", "http://collect.example/collect", "ftp://x/collect"}) {
        SCOPED_TRACE(configured);
        Engine::DeploymentSettings::SetForTests(
            {{"analytics.trackingId", "UA-9"}, {"analytics.endpoint", configured}});
        EXPECT_EQ(GoogleAnalyticsProxySettings::Endpoint(), GoogleAnalyticsProxySettings::LocalEndpoint);
    }
    GoogleAnalyticsProxy::InitializePlugin();
    EXPECT_EQ(SinkText(),
              "local:/collect?v=1&tid=UA-9&cid=Guest&an=Quabb&av=0.11-a&t=event&ec=Session&ea=Start\n");
}

TEST_F(AnalyticsProxyTest, AFullLocalSinkStartsAgain) {
    Engine::DeploymentSettings::SetForTests({{"analytics.trackingId", "UA-9"}});
    const std::string sink =
        Engine::Paths::PersistentDataPath() + "/" + std::string(GoogleAnalyticsProxySettings::LocalSinkFile);
    // The file is filled to exactly the limit. The next hit isn't appended but begins the file
    // anew, so the filler is gone and one line remains.
    WriteFile(sink, std::string(GoogleAnalyticsProxySettings::LocalSinkMaxBytes, 'x'));
    GoogleAnalyticsProxy::InitializePlugin();
    EXPECT_EQ(SinkText(),
              "local:/collect?v=1&tid=UA-9&cid=Guest&an=Quabb&av=0.11-a&t=event&ec=Session&ea=Start\n");
}

TEST_F(AnalyticsProxyTest, SendingTheAppAwayOrQuittingEndsTheSession) {
    Engine::DeploymentSettings::SetForTests({{"analytics.trackingId", "UA-9"}});
    GoogleAnalyticsProxy::InitializePlugin();
    // Going into the pause writes Stop, coming back writes nothing, and quitting writes Stop
    // again, which makes one Start and two Stop lines.
    host->SetPaused(true);
    host->SetPaused(false);
    host->Quit();
    const std::string stop =
        "local:/collect?v=1&tid=UA-9&cid=Guest&an=Quabb&av=0.11-a&t=event&ec=Session&ea=Stop\n";
    EXPECT_EQ(SinkText(),
              "local:/collect?v=1&tid=UA-9&cid=Guest&an=Quabb&av=0.11-a&t=event&ec=Session&ea=Start\n" +
                  stop + stop);
}

TEST_F(AnalyticsProxyTest, OfflineHitsWaitInTheStoredQueue) {
    Engine::DeploymentSettings::SetForTests({{"analytics.trackingId", "UA-9"}});
    // The network is gone before the plugin starts, so its Start hit has to go to the queue and
    // the sink stays empty.
    Engine::NetworkReachability::SetForTests(Engine::Reachability::NotReachable);
    GoogleAnalyticsProxy::InitializePlugin();
    EXPECT_EQ(SinkText(), "");
    ASSERT_EQ(StorageManager::Data<AnalyticsHolder>()->Entries.size(), 1u);
    // Saving shows that the waiting hit also gets into the file on disk, where a later run can
    // find it.
    EXPECT_TRUE(StorageManager::Save<AnalyticsHolder>());
    EXPECT_NE(
        ReadFile(StorageManager::GetFileName(Engine::Reflect::TypeOf<AnalyticsHolder>())).find("ea=Start"),
        std::string::npos);
}

} // namespace
