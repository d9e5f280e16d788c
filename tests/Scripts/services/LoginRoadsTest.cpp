/*
 * Drives the login down its different roads and checks the state and the log each one leaves. A
 * table holds the roads: each arranges the kept session, account or settings, and one loop then
 * runs the login and makes the same checks. The other tests make requests fail on the way, change
 * the log level, or call the layer with no cloud at all. Whatever is to influence a login must be
 * in place before `RunLogin`, and the log is cleared where earlier lines would disturb a count.
 */
#include "LoginFixture.h"

#include <functional>

using namespace LoginTests;
using Engine::LogLevel;
using Quabb::LoginFeatures;

namespace {

class LoginRoadsTest : public LoginFixture {
protected:
    // A local record that the tests recognise once it is the current one.
    void StoreLocalRecord() {
        // 4242 serves as the mark: finding it after the login shows that this record, and not a
        // fresh one, is in use.
        auto local = StorageManager::Data<Quabb::QuabbData>();
        local->EndlessBestScore = 4242;
        local->BodyIndex = 3;
        StorageManager::Set<Quabb::QuabbData>(local, true);
    }
};

// One row of the table: how to prepare the login and what it must leave behind. A row that is
// signed in but not resumed went through the platform account.
struct Road {
    const char* name;
    // Puts the kept session, the account and the settings in place; may return the kept id.
    std::function<std::string(LoginRoadsTest&)> arrange;
    bool signedIn;
    bool resumed; // the kept session was taken
    // Only the beginnings of the lines, since their ends hold details that the table does not fix.
    std::vector<std::string> errors; // each must occur in exactly one error line, in this order
};


TEST_F(LoginRoadsTest, EveryRoadEndsTheLoginOnceAndLeavesTheRightRecordAndLog) {
    const std::vector<Road> roads = {
        {"kept session",
         [](LoginRoadsTest& t) {
             // A real login on the back end, so the id and secret stored below belong to a session
             // it knows.
             const auto device = t.OtherDevice();
             Engine::Preferences::SetString("GamerID", device.GamerId());
             Engine::ProtectedStore::Set("GamerSecret", device.GamerSecret());
             return device.GamerId();
         },
         true, true, {}},
        {"kept session with the secret left among the plain preferences",
         [](LoginRoadsTest& t) {
             const auto device = t.OtherDevice();
             Engine::Preferences::SetString("GamerID", device.GamerId());
             // The secret is put in the other store here. The login must still resume, and the
             // checks in the loop then want it in the protected store and gone from the
             // preferences.
             Engine::Preferences::SetString("GamerSecret", device.GamerSecret());
             return device.GamerId();
         },
         true, true, {}},
        {"an id without a secret",
         [](LoginRoadsTest&) {
             // Half a session is not tried at all: the login goes straight to the platform
             // account, and no error line is expected.
             Engine::Preferences::SetString("GamerID", "0123456789abcdef");
             return std::string();
         },
         true, false, {}},
        {"a secret without an id",
         [](LoginRoadsTest&) {
             Engine::ProtectedStore::Set("GamerSecret", "left-over");
             return std::string();
         },
         true, false, {}},
        {"resume refused, then the platform account",
         [](LoginRoadsTest&) {
             // With both halves present the resume is tried and refused with 401. That costs one
             // error line but not the login, which goes on to the platform account.
             Engine::Preferences::SetString("GamerID", "0123456789abcdef");
             Engine::ProtectedStore::Set("GamerSecret", "no-longer-valid");
             return std::string();
         },
         true, false, {"[Backend:LoginFeatures] ResumeSession exception ›› (401) ServerError: "}},
        {"platform account refused",
         [](LoginRoadsTest& t) {
             t.Account(kAccountId, false);
             return std::string();
         },
         false, false,
         {"[Backend:LoginFeatures] An unhandled error occured ›› [type: Login Error, message: Unable to login to "
          "GameCenter.]"}},
        {"platform account without a usable id",
         [](LoginRoadsTest& t) {
             // The platform sign-in succeeds this time, but its id is not accepted. The error line
             // is the same as for a refused account.
             t.Account("abc");
             return std::string();
         },
         false, false,
         {"[Backend:LoginFeatures] An unhandled error occured ›› [type: Login Error, message: Unable to login to "
          "GameCenter.]"}},
        {"back-end login refused",
         [](LoginRoadsTest&) {
             // The embedded back end still holds the right secret, so the platform sign-in passes
             // and the back end refuses the login.
             Engine::DeploymentSettings::SetForTests({{"backend.network.gamecenter", "wrong"}});
             return std::string();
         },
         false, false, {"[Backend:LoginFeatures] An unhandled error occured ›› [type: BadNetworkCredentials, message: "}},
        {"set-up failed",
         [](LoginRoadsTest& t) {
             // Changed on a copy, so the fixture's own settings stay as they are. The error comes
             // from the cloud's set-up, so it bears the name of that layer and not of the login.
             Engine::Backend::ClientSettings unreachable = t.settings;
             unreachable.address = "http://127.0.0.1:1";
             Quabb::CloudFeatures::SetClientSettingsForTests(unreachable);
             return std::string();
         },
         false, false, {"[Backend:CloudFeatures] An unhandled error occured ›› [type: UnknownException, message: "}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Each road starts from a fresh fixture. The framework has already called `SetUp` once and
        // will call `TearDown` at the end, so beginning with `TearDown` keeps the calls in pairs.
        TearDown();
        SetUp();
        StoreLocalRecord();
        const std::string keptId = road.arrange(*this);
        // The account is one shared object, so the sign-ins of this road are counted as a
        // difference.
        const int signInsBefore = Engine::LocalGameAccount::Instance().SignInRequests();
        // Cleared after the arranging, because `OtherDevice` makes back-end calls of its own that
        // are not part of the road.
        Engine::Log::ClearCaptured();
        RunLogin();

        // Neither zero nor two: a road that falls back from a refused resume to the platform
        // account must still report a single end.
        EXPECT_EQ(loginEnds, 1);
        EXPECT_FALSE(Quabb::LogoWaitFlags::isWaitingForLogin);
        // Without a cloud no download starts, so its wait ends too; otherwise the logo's own
        // download handler (not here) would end it.
        EXPECT_EQ(Quabb::LogoWaitFlags::isWaitingForMapDownload, Quabb::CloudFeatures::cloud().IsSet());
        EXPECT_EQ(LoginFeatures::IsGamerLoggedIn(false), road.signedIn);
        // The local record (no cloud copy exists) is the current one; a signed-in player owns it.
        EXPECT_EQ(Quabb::QuabbDataController::EndlessBestScore(), 4242);
        // Compares addresses: the data controller must work on the very object the storage holds,
        // or changes to one would be missing in the other.
        EXPECT_EQ(&Quabb::QuabbDataController::Data(), StorageManager::Data<Quabb::QuabbData>().get());
        if (road.signedIn) {
            EXPECT_EQ(Quabb::QuabbDataController::CloudID(), LoginFeatures::gamer().GamerId());
            // The session is kept for the next run, its secret only in the protected store.
            EXPECT_EQ(Engine::Preferences::GetString("GamerID"), LoginFeatures::gamer().GamerId());
            EXPECT_EQ(Engine::ProtectedStore::Find("GamerSecret"), LoginFeatures::gamer().GamerSecret());
            EXPECT_FALSE(Engine::Preferences::HasKey("GamerSecret"));
            const char* success = road.resumed ? "[Backend:LoginFeatures] ResumeSession success ›› Logged In Gamer: "
                                               : "[Backend:LoginFeatures] LoginGamecenter success ›› Logged In Gamer: ";
            EXPECT_TRUE(Engine::Log::Contains(success + LoginFeatures::gamer().GamerId(), LogLevel::Information));
            // A resumed session must not bother the player with a platform sign-in, so the
            // difference is 0. After a refused resume it is 1, as for a player without a session.
            EXPECT_EQ(Engine::LocalGameAccount::Instance().SignInRequests() - signInsBefore, road.resumed ? 0 : 1);
            if (road.resumed) {
                EXPECT_EQ(LoginFeatures::gamer().GamerId(), keptId);
            }
        } else {
            EXPECT_FALSE(Quabb::QuabbDataController::CloudID().has_value());
        }
        const std::vector<std::string> errors = Lines(LogLevel::Error);
        // The sizes must agree before the loop below uses one index for both lists. Being fatal, a
        // mismatch also ends the test for the remaining roads.
        ASSERT_EQ(errors.size(), road.errors.size()) << AllLines();
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].rfind(road.errors[i], 0), 0u) << errors[i];
    }
}

TEST_F(LoginRoadsTest, ALoginRequestThatFailsOnTheWayIsRetriedOnceAfterASecond) {
    // The failure can be set only on an existing cloud, and this event hands it over before the
    // login request goes out. The count of 1 lets the retry through.
    Quabb::CloudFeatures::Event_CloudInitialized().Add(
        [](const Engine::Backend::Cloud& cloud) { cloud.Failures().FailUnreachable("login", 1); });
    // At 0.1 s a frame, the wait of 1000 ms before the retry passes in about ten frames.
    RunLogin(0.1f);
    EXPECT_TRUE(LoginFeatures::IsGamerLoggedIn(false));
    const std::vector<std::string> warnings = Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << AllLines();
    EXPECT_EQ(warnings[0].rfind("[Backend:CloudFeatures] HTTP request failed ›› Retry in 1000ms (", 0), 0u);
    EXPECT_TRUE(Lines(LogLevel::Error).empty()) << AllLines();
}

TEST_F(LoginRoadsTest, ARequestThatFailsTwiceIsAbortedAndTheLoginGoesOnWithTheLocalRecord) {
    // Two failures use up the first try and its only retry. The first leaves the warning, the
    // second the abort.
    Quabb::CloudFeatures::Event_CloudInitialized().Add(
        [](const Engine::Backend::Cloud& cloud) { cloud.Failures().FailUnreachable("login", 2); });
    RunLogin(0.1f);
    EXPECT_FALSE(LoginFeatures::IsGamerLoggedIn(false));
    EXPECT_EQ(loginEnds, 1);
    EXPECT_EQ(Lines(LogLevel::Warning).size(), 1u) << AllLines();
    const std::vector<std::string> errors = Lines(LogLevel::Error);
    // The order follows the error upwards: the request layer gives up first, then the login
    // reports what it was handed. The login still ends once, without a gamer.
    ASSERT_EQ(errors.size(), 2u) << AllLines();
    EXPECT_EQ(errors[0].rfind("[Backend:CloudFeatures] HTTP request failed ›› Abort (", 0), 0u);
    EXPECT_EQ(errors[1].rfind("[Backend:LoginFeatures] An unhandled error occured ›› [type: UnknownException", 0), 0u);
}

TEST_F(LoginRoadsTest, TheLogLevelGatesTheLinesOfTheLayer) {
    Quabb::CloudFeatures::Event_CloudInitialized().Add(
        [](const Engine::Backend::Cloud& cloud) { cloud.Failures().FailUnreachable("login", 1); });
    // Set before the login. The success line, logged as information, must vanish, while the
    // warning from the forced retry still gets through.
    Quabb::DebugLogs::logLevel = Quabb::LogLevel::Warning;
    RunLogin(0.1f);
    EXPECT_TRUE(LoginFeatures::IsGamerLoggedIn(false));
    EXPECT_TRUE(Lines(LogLevel::Information).empty()) << AllLines();
    EXPECT_EQ(Lines(LogLevel::Warning).size(), 1u);

    Quabb::DebugLogs::logLevel = Quabb::LogLevel::None;
    // Emptied first, so the check sees only whether the error below was written. At `None` even
    // errors are held back.
    Engine::Log::ClearCaptured();
    Quabb::DebugLogs::LogError("x");
    EXPECT_TRUE(Engine::Log::Captured().empty());
}

TEST_F(LoginRoadsTest, WithoutACloudTheCallsReportNotInitializedAndLogOneLine) {
    std::vector<Quabb::ExceptionError> errors;
    // `RunLogin` was not called, so there is no cloud. Both calls must reach their error callback
    // without a single step of the host.
    LoginFeatures::Backend_ResumeSession("id", "secret", nullptr,
                                         [&](const Quabb::ExceptionError& e) { errors.push_back(e); });
    Quabb::GameVFSFeatures::Backend_GetValue("MapManifest", nullptr,
                                             [&](const Quabb::ExceptionError& e) { errors.push_back(e); });
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].type, "NotInitializedCloud");
    EXPECT_EQ(errors[1].type, "NotInitializedCloud");
    // Two calls failed but only one line was written: the missing cloud is not reported anew for
    // each call.
    EXPECT_EQ(Lines(LogLevel::Error).size(), 1u);
    Engine::Log::ClearCaptured();
    // With true the check writes an error line besides returning false. The fixture and the other
    // tests pass false, so that their log counts are not disturbed.
    EXPECT_FALSE(LoginFeatures::IsGamerLoggedIn(true));
    EXPECT_TRUE(Engine::Log::Contains("[Backend:CloudFeatures] The cloud is not initialized", LogLevel::Error));
    // Ending a login on this error writes no line of its own.
    Engine::Log::ClearCaptured();
    LoginFeatures::Login_OnError(errors[0]);
    EXPECT_TRUE(Engine::Log::Captured().empty());
    // This login was never started by `RunLogin`, so the one end counted comes from
    // `Login_OnError`.
    EXPECT_EQ(loginEnds, 1);
}

// Runs without the login fixture, so it needs a log capture of its own.
TEST(ExceptionToolsTest, ErrorRecordsAndLogLines) {
    TestSupport::CapturedLog log;
    Engine::Backend::BackendError plain;
    plain.code = Engine::Backend::ErrorCode::NetworkError;
    plain.info = "the service could not be reached";
    // An error without server data gets the type the caller names, or "UnknownException" if none
    // is named.
    EXPECT_EQ(Quabb::ExceptionTools::GetExceptionError(plain).type, "UnknownException");
    EXPECT_EQ(Quabb::ExceptionTools::GetExceptionError(plain, "Mine").type, "Mine");

    Engine::Backend::BackendError served = plain;
    served.code = Engine::Backend::ErrorCode::ServerError;
    served.httpStatus = 404;
    served.info = "no value under this key";
    Engine::JsonValue data = Engine::JsonValue::MakeObject();
    data.Set("name", "KeyNotFound");
    data.Set("message", "no value under this key");
    served.serverData = data;
    // Server data goes first: its name becomes the type, and the "Ignored" given by the caller is
    // dropped.
    const Quabb::ExceptionError record = Quabb::ExceptionTools::GetExceptionError(served, "Ignored");
    EXPECT_EQ(record.ToString(), "[type: KeyNotFound, message: no value under this key]");

    // `plain` has no HTTP status set and is logged with (0). `served` shows its 404 and adds the
    // server data as a further part. A standard exception has neither, so only its own text
    // follows.
    Quabb::ExceptionTools::LogCotcException("GameVFSFeatures", "GetValue", plain);
    Quabb::ExceptionTools::LogCotcException("GameVFSFeatures", "GetValue", served);
    Quabb::ExceptionTools::LogCotcException("CloudFeatures", "Unhandled", std::runtime_error("boom"));
    const auto& lines = Engine::Log::Captured();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].message,
              "[Backend:GameVFSFeatures] GetValue exception ›› (0) NetworkError: the service could not be reached");
    EXPECT_EQ(lines[1].message, "[Backend:GameVFSFeatures] GetValue exception ›› (404) ServerError: no value under "
                                "this key ›› " +
                                    data.Dump());
    EXPECT_EQ(lines[2].message, "[Backend:CloudFeatures] Unhandled exception ›› boom");
}

} // namespace
