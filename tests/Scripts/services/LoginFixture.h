/*
 * Runs the game's login against an embedded back end whose database lies in the test's folder.
 * `SetUp` puts the account, the secrets and the client settings in place, and a test may change
 * them until `RunLogin` starts the layer and steps the host until it is quiet. The game's client,
 * `Service` and `OtherDevice` share the same settings and database path, so what one stores the
 * others can read. Answers arrive only while the host is stepped, which is why the helpers wait
 * with `StepUntil`. The outcome is read from `loginEnds` and the captured log.
 */
#pragma once

// The game's back-end layer on the embedded back end in the test's own folder, with the local
// game-services account and the login's end counted.

#include "Engine/core/Log.h"
#include "Engine/platform/DeploymentSettings.h"
#include "Engine/platform/Preferences.h"
#include "Engine/services/backend/BackendClient.h"
#include "Engine/services/backend/BackendService.h"
#include "Engine/services/social/LocalGameAccount.h"
#include "Engine/services/social/SocialPlatform.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "ExternalShared/services/social/GameCenterProxy.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/services/CloudFeatures.h"
#include "Scripts/services/LoginFeatures.h"
#include "Scripts/services/LogoWaitFlags.h"
#include "support/GameFixture.h"
#include "support/CapturedLog.h"
#include "support/StepUntil.h"

#include <optional>
#include <string>
#include <vector>

namespace LoginTests {

inline constexpr const char* kApiKey = "test-key";
inline constexpr const char* kApiSecret = "test-api-secret";
inline constexpr const char* kNetworkSecret = "n3t";
inline constexpr const char* kAccountId = "local-player-0001";

class LoginFixture : public GameTests::GameFixture {
public:
    // May run more than once on the same object, since a test can call `TearDown` and `SetUp`
    // itself. That is why the counter is set back to 0 here and not only where it is declared.
    void SetUp() override {
        GameTests::GameFixture::SetUp();
        Account(kAccountId);
        Engine::Social::Activate(Engine::LocalGameAccount::kPlatformName);
        // The network secret is set on two sides: here for the game, and in `settings` for the
        // back end. A test that changes only this one gets its login refused.
        Engine::DeploymentSettings::SetForTests({{"backend.network.gamecenter", kNetworkSecret}});
        settings.apiKey = kApiKey;
        settings.apiSecret = kApiSecret;
        settings.databasePath = (Folder() / "backend/backend.sqlite").string();
        settings.networkSecrets["gamecenter"] = kNetworkSecret;
        Quabb::CloudFeatures::SetClientSettingsForTests(settings);
        loginEnds = 0;
        endToken = Quabb::LoginFeatures::Event_LoginEnded().Add([this] { ++loginEnds; });
    }
    void TearDown() override {
        // Released first, while what the base class set up for the test is still in place.
        service.reset();
        GameTests::GameFixture::TearDown();
    }

    // With `succeeds` false the platform sign-in itself fails, before the back end is asked
    // anything.
    void Account(std::string id, bool succeeds = true) {
        Engine::LocalGameAccount::Instance().Configure({std::move(id), "Runner", false, succeeds});
    }

    // The service itself, for putting game-wide values in place.
    Engine::Backend::BackendService& Service() {
        // Opened on first use and then kept until `TearDown`, so tests that never ask for it do
        // not open a second service on the database.
        if (!service) {
            Engine::Backend::ServiceSettings serviceSettings;
            serviceSettings.databasePath = settings.databasePath;
            serviceSettings.apiKey = kApiKey;
            serviceSettings.apiSecret = kApiSecret;
            serviceSettings.networkSecrets = settings.networkSecrets;
            service = std::make_shared<Engine::Backend::BackendService>(serviceSettings);
            EXPECT_TRUE(service->Open());
        }
        return *service;
    }

    // A client of its own, as another device of the same player would be.
    Engine::Backend::Gamer OtherDevice(const std::string& networkId = kAccountId) {
        // Two requests in a row: set-up yields the cloud, and the cloud's login yields the gamer.
        // The empty optionals double as the signs that the wait is over.
        std::optional<Engine::Backend::Cloud> cloud;
        Engine::Backend::BackendClient::Setup(
            settings, [&](const Engine::Backend::Cloud& c) { cloud = c; }, nullptr);
        EXPECT_TRUE(TestSupport::StepUntil(*host, [&] { return cloud.has_value(); }));
        std::optional<Engine::Backend::Gamer> gamer;
        cloud->Login("gamecenter", networkId, kNetworkSecret, [&](const Engine::Backend::Gamer& g) { gamer = g; },
                     nullptr);
        EXPECT_TRUE(TestSupport::StepUntil(*host, [&] { return gamer.has_value(); }));
        // If no login arrived, the caller gets a default gamer and the failed expectation above
        // marks the test.
        return gamer.value_or(Engine::Backend::Gamer{});
    }
    void PutSavedData(const Engine::Backend::Gamer& gamer, const std::string& text) {
        bool done = false;
        // Only success sets `done`, so a refused write shows up as a wait that fails.
        gamer.SetValue("private", "SavedData", Engine::JsonValue(text), [&] { done = true; }, nullptr);
        ASSERT_TRUE(TestSupport::StepUntil(*host, [&] { return done; }));
    }
    // Both callbacks end the wait. An empty result therefore means that the back end answered with
    // an error, such as for a key without a value.
    std::optional<std::string> SavedDataOf(const Engine::Backend::Gamer& gamer) {
        std::optional<std::string> text;
        bool done = false;
        gamer.GetValue(
            "private", "SavedData",
            [&](const Engine::JsonValue& v) {
                text = Quabb::ValueText(v);
                done = true;
            },
            [&](const Engine::Backend::BackendError&) { done = true; });
        EXPECT_TRUE(TestSupport::StepUntil(*host, [&] { return done; }));
        return text;
    }

    // Starts the back-end layer as the logo scene does and steps until the login has ended and
    // every call it made has been answered.
    void RunLogin(float dt = 0.05f) {
        Quabb::LoginFeatures::Initialize();
        ASSERT_TRUE(TestSupport::StepUntil(
            *host,
            [] {
                const auto& cloud = Quabb::CloudFeatures::cloud();
                // Without a cloud there is nothing to count, so the end of the login is enough.
                // With one, requests may still be open after the login has ended, and they must be
                // answered before a test reads the record or the log.
                return Quabb::LoginFeatures::HasLoginEnded() && (!cloud.IsSet() || cloud.PendingCount() == 0);
            },
            dt));
        // Three more frames for whatever the last answers set going.
        for (int i = 0; i < 3; ++i)
            host->Step(dt);
    }

    // Keeps the order in which the lines were logged, so tests can compare by position.
    static std::vector<std::string> Lines(Engine::LogLevel level) {
        std::vector<std::string> lines;
        for (const Engine::LogEntry& entry : Engine::Log::Captured())
            if (entry.level == level) lines.push_back(entry.message);
        return lines;
    }
    // Meant for failure messages: it shows the whole log next to a wrong count.
    static std::string AllLines() {
        std::string all;
        for (const Engine::LogEntry& entry : Engine::Log::Captured())
            all += entry.message + "\n";
        return all;
    }

    Engine::Backend::ClientSettings settings;
    std::shared_ptr<Engine::Backend::BackendService> service;
    int loginEnds = 0;
    int endToken = 0;
};

} // namespace LoginTests
