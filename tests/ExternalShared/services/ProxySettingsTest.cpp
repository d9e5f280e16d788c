/*
 * Checks how the settings classes of the outside services take their ids and keys from deployment
 * values, and what they return when a value is absent. Each test replaces the deployment values
 * with a map of its own before reading any setting, and the fixture restores them afterwards. Most
 * settings are single look-ups, while the ad placements and web socket entries are lists built
 * from several keys. The switches that enable the services are compile-time constants, independent
 * of the deployment.
 */
#include "Engine/platform/DeploymentSettings.h"
#include "ExternalShared/services/settings/AdTapsyProxySettings.h"
#include "ExternalShared/services/settings/AerServProxySettings.h"
#include "ExternalShared/services/settings/FabricProxySettings.h"
#include "ExternalShared/services/settings/GiftGamingProxySettings.h"
#include "ExternalShared/services/settings/IQUProxySettings.h"
#include "ExternalShared/services/settings/ParseProxySettings.h"
#include "ExternalShared/services/settings/SocketDebuggerProxySettings.h"
#include "ExternalShared/services/settings/SupersonicProxySettings.h"
#include "ExternalShared/services/settings/TarvoSocialProxySettings.h"
#include "ExternalShared/services/settings/WebSocketProxySettings.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

namespace {

class ProxySettingsTest : public ::testing::Test {
protected:
    TestSupport::CapturedLog log;
    // The deployment values are shared by the whole process, so without this reset one test's map
    // would leak into the next.
    void TearDown() override { Engine::DeploymentSettings::ResetForTests(); }
};

TEST_F(ProxySettingsTest, IdsAndSecretsComeFromTheDeployment) {
    // The Android and iOS values differ within each pair, so a getter that read the other
    // platform's key would be caught.
    Engine::DeploymentSettings::SetForTests({{"adTapsy.androidAppId", "at-android"},
                                             {"adTapsy.iosAppId", "at-ios"},
                                             {"aerServ.revive.plc", "1001"},
                                             {"aerServ.betweenLevel.plc", "1002"},
                                             {"supersonic.androidKey", "ss-secret-a"},
                                             {"supersonic.iosKey", "ss-secret-i"},
                                             {"parse.applicationId", "parse-app"},
                                             {"parse.dotNetKey", "parse-secret"},
                                             {"iqu.apiKey", "iqu-key"},
                                             {"iqu.apiSecret", "iqu-secret"},
                                             {"giftGaming.apiKey", "gift-secret"},
                                             {"socketDebugger.ip", "10.0.0.7"}});
    EXPECT_EQ(AdTapsyProxySettings::AndroidAppId(), "at-android");
    EXPECT_EQ(AdTapsyProxySettings::iOSAppId(), "at-ios");
    // Each placement name is the middle part of its key: "aerServ.revive.plc" yields the entry
    // "revive" with the PLC "1001". The order is fixed, with revive first.
    const std::vector<AerServData> placements = AerServProxySettings::Entries();
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[0].PlacementName, "revive");
    EXPECT_EQ(placements[0].PLC, "1001");
    EXPECT_EQ(placements[1].PlacementName, "betweenLevel");
    EXPECT_EQ(placements[1].PLC, "1002");
    EXPECT_EQ(SupersonicProxySettings::AndroidApplicationKey(), "ss-secret-a");
    EXPECT_EQ(SupersonicProxySettings::iOSApplicationKey(), "ss-secret-i");
    EXPECT_EQ(ParseProxySettings::ApplicationID(), "parse-app");
    EXPECT_EQ(ParseProxySettings::DotNetKey(), "parse-secret");
    EXPECT_EQ(IQUProxySettings::ApiKey(), "iqu-key");
    EXPECT_EQ(IQUProxySettings::ApiSecret(), "iqu-secret");
    EXPECT_EQ(GiftGamingProxySettings::ApiKey(), "gift-secret");
    EXPECT_EQ(SocketDebuggerProxySettings::IP(), "10.0.0.7");
    // The port is a constant of the class: no deployment key supplies it, unlike the address
    // above.
    EXPECT_EQ(SocketDebuggerProxySettings::Port, 1337);
}

TEST_F(ProxySettingsTest, WithoutDeploymentValuesTheIdsAreEmptyAndEveryServiceIsOff) {
    // An empty map is set explicitly, so values present on the machine running the test cannot
    // change the result.
    Engine::DeploymentSettings::SetForTests({});
    EXPECT_TRUE(AdTapsyProxySettings::AndroidAppId().empty());
    EXPECT_TRUE(SupersonicProxySettings::AndroidApplicationKey().empty());
    EXPECT_TRUE(ParseProxySettings::DotNetKey().empty());
    EXPECT_TRUE(IQUProxySettings::ApiSecret().empty());
    EXPECT_TRUE(GiftGamingProxySettings::ApiKey().empty());
    // Placements are listed even without values: the entry is there and only its PLC is blank.
    // Callers therefore cannot take a listed placement as a configured one.
    EXPECT_EQ(AerServProxySettings::Entries()[0].PLC, "");
    // The one setting here with a fallback: a missing address becomes the loopback address instead
    // of an empty string.
    EXPECT_EQ(SocketDebuggerProxySettings::IP(), "127.0.0.1");
    EXPECT_TRUE(WebSocketProxySettings::Entries().empty());
    // Checked by the compiler, so switching on any of these services stops this file from building
    // until the assertion is changed.
    static_assert(!AdTapsyProxySettings::Enabled && !AerServProxySettings::Enabled &&
                  !SupersonicProxySettings::Enabled && !ParseProxySettings::Enabled &&
                  !FabricProxySettings::Enabled && !TarvoSocialProxySettings::Enabled &&
                  !IQUProxySettings::Enabled && !GiftGamingProxySettings::Enabled &&
                  !SocketDebuggerProxySettings::Enabled && !WebSocketProxySettings::Enabled);
}

TEST_F(ProxySettingsTest, WebSocketEntriesAreReadInOrderUntilOneIsMissing) {
    // Reading starts at index 0 and stops at the first index without an entry. Index 2 is absent,
    // so index 3 is never reached and two entries result.
    Engine::DeploymentSettings::SetForTests({{"webSocket.0.url", "ws://a/"},
                                             {"webSocket.0.port", "1"},
                                             {"webSocket.1.url", "ws://b/"},
                                             {"webSocket.3.url", "ws://skipped/"}});
    const std::vector<WebSocketEntry> entries = WebSocketProxySettings::Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(*entries[0].URL, "ws://a/");
    EXPECT_TRUE(entries[0].IsValid());
    EXPECT_EQ(*entries[1].URL, "ws://b/");
    // A missing port does not end the list or drop the entry. It leaves the port unset and the
    // entry invalid, so callers have to check IsValid before using one.
    EXPECT_FALSE(entries[1].Port.has_value());
    EXPECT_FALSE(entries[1].IsValid());
}

} // namespace
