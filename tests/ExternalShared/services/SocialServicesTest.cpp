/*
 * Runs the Facebook proxy, the friend picture, the social settings and the Game Center resume
 * handler on a fresh runtime. The proxies keep their state in statics reached through functions,
 * so a test sets that state, calls the proxy and reads the statics back. Results that arrive later
 * are driven by Steps, so a check on them comes after a step.
 */
#include "ExternalShared/services/social/FacebookProxy.h"
#include "ExternalShared/services/social/FacebookProxySettings.h"
#include "ExternalShared/services/social/GameCenterProxy.h"
#include "ExternalShared/services/social/SocialSettings.h"
#include "Engine/platform/DeploymentSettings.h"
#include "Engine/services/social/LocalGameAccount.h"
#include "Engine/services/social/SocialPlatform.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"

#include <gtest/gtest.h>

namespace {

class SocialServicesTest : public RuntimeTests::FreshRuntimeTest {
protected:
    // The deployment override is global, so it is undone here before the base class takes the
    // runtime down; otherwise a later test could still read the "tok" token.
    void TearDown() override {
        Engine::DeploymentSettings::ResetForTests();
        FreshRuntimeTest::TearDown();
    }
};

TEST_F(SocialServicesTest, TheSwitchedOffNetworkNeverSignsInAndKeepsOnlyWhatIsStored) {
    int raised = 0;
    FacebookProxy::OnFacebookInitComplete().Add([&] { ++raised; });
    FacebookProxy::OnFacebookEmailReceived().Add([&](const std::string&) { ++raised; });
    FacebookProxy::Init();
    FacebookProxy::Login();
    FacebookProxy::OnAfterLogin();
    FacebookProxy::GetCurrentUserName();
    FacebookProxy::GetCurrentUserGender();
    FacebookProxy::GetCurrentEmail();
    FacebookProxy::GetFriends();
    FacebookProxy::OnHideTarvo();
    FacebookProxy::Logout();
    // Two frames pass before the shared counter is read, so an event put off to a later frame
    // would be counted too.
    Steps(2);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(FacebookProxy::IsInitialized());
    EXPECT_FALSE(FacebookProxy::IsLoggedIn());
    EXPECT_EQ(FacebookProxy::OnFacebookLoginCount(), 0);
    EXPECT_EQ(FacebookProxy::Scope(), (std::vector<std::string>{"public_profile", "email"}));

    // The accessors return references to the stored values, so the test can write through them.
    // OnInitStaticVariables must empty name, email and friends but leave the login flag as it was
    // set.
    FacebookProxy::IsLoggingIn() = true;
    FacebookProxy::CurrentName() = "Ana";
    FacebookProxy::CurrentEmail() = "ana@example.org";
    FacebookFriend bo;
    bo.Id = "1";
    bo.Name = "Bo";
    FacebookProxy::Friends().push_back(bo);
    EXPECT_TRUE(FacebookProxy::IsLoggingIn());
    FacebookProxy::OnInitStaticVariables();
    EXPECT_TRUE(FacebookProxy::CurrentName().empty());
    EXPECT_TRUE(FacebookProxy::CurrentEmail().empty());
    EXPECT_TRUE(FacebookProxy::Friends().empty());
    EXPECT_TRUE(FacebookProxy::IsLoggingIn()); // not one of the three

    Engine::DeploymentSettings::SetForTests({{"facebook.appToken", "tok"}});
    EXPECT_EQ(FacebookProxySettings::AppToken(), "tok");
    EXPECT_FALSE(FacebookProxySettings::Enabled);
}

// PictureSprite builds its sprite on demand and keeps it: null without a picture, the same pointer
// while the picture stays, a sprite on the new texture after a change. The pivot is in pixels,
// half of each side, so 32 by 16 gives (16, 8).
TEST_F(SocialServicesTest, AFriendsPictureBecomesOneWholeCentredSpriteUntilThePictureChanges) {
    FacebookFriend friendOf;
    EXPECT_EQ(friendOf.PictureSprite(), nullptr);
    friendOf.Picture = Engine::Texture::Create(32, 16);
    Engine::Sprite* sprite = friendOf.PictureSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(friendOf.PictureSprite(), sprite);
    EXPECT_EQ(sprite->GetTexture(), friendOf.Picture.Get());
    EXPECT_EQ(sprite->TextureRect().width, 32.0f);
    EXPECT_EQ(sprite->TextureRect().height, 16.0f);
    EXPECT_EQ(sprite->Pivot().x, 16.0f);
    EXPECT_EQ(sprite->Pivot().y, 8.0f);
    friendOf.Picture = Engine::Texture::Create(8, 8);
    Engine::Sprite* other = friendOf.PictureSprite();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetTexture(), friendOf.Picture.Get());
}

TEST_F(SocialServicesTest, SocialSettingsComeFromTheResourcesOrStartEmpty) {
    EXPECT_EQ(SocialSettings::SocialSettingsPath, "Resources");
    EXPECT_EQ(SocialSettings::SocialSettingsAssetExtension, ".asset");
    SocialSettings& empty = SocialSettings::Instance();
    EXPECT_TRUE(empty.LeaderBoards.empty());
    EXPECT_EQ(&SocialSettings::Instance(), &empty);

    // Instance() kept its first, empty result, as the address check shows, so the resources are
    // reset before the stored settings are registered. The reference to the empty settings is not
    // used past this point.
    Engine::Resources::ResetForTests();
    SocialSettings stored;
    stored.LeaderBoards.push_back({"endless", "ios.l1", "google.l1", "amazon.l1", "https://example.org/l1"});
    Engine::Resources::RegisterSettings<SocialSettings>("SocialSettingsAsset", stored);
    ASSERT_EQ(SocialSettings::Instance().LeaderBoards.size(), 1u);
    EXPECT_EQ(SocialSettings::Instance().LeaderBoards[0].GoogleID, "google.l1");
}

TEST_F(SocialServicesTest, TheResumeHandlerSignsInOnResumeOnlyAndThenLeavesThePauseEvent) {
    Engine::Social::Activate(GameCenterProxy::PluginPlatformName);
    Engine::LocalGameAccount::Instance().Configure({"local-player-0001", "Runner", false, true});
    GameCenterProxy::SubscribeOnApplicationPause();
    GameCenterProxy::SubscribeOnApplicationPause(); // once only
    EXPECT_EQ(CoroutineHandler::OnApplicationPauseEvent().Count(), 1u);
    // true means the app is going away: the handler does nothing and stays subscribed, waiting for
    // the resume.
    CoroutineHandler::OnApplicationPauseEvent().Invoke(true);
    EXPECT_EQ(Engine::LocalGameAccount::Instance().SignInRequests(), 0);
    EXPECT_EQ(CoroutineHandler::OnApplicationPauseEvent().Count(), 1u);
    // The resume starts the login inside the call and takes the handler off the very event that is
    // running it. The answer comes a frame later, so IsLoggingIn is checked at once and
    // AlreadyAuthenticated after one step.
    CoroutineHandler::OnApplicationPauseEvent().Invoke(false);
    EXPECT_TRUE(GameCenterProxy::IsLoggingIn());
    EXPECT_EQ(CoroutineHandler::OnApplicationPauseEvent().Count(), 0u);
    Steps(1);
    EXPECT_TRUE(GameCenterProxy::AlreadyAuthenticated());
    EXPECT_EQ(Engine::LocalGameAccount::Instance().SignInRequests(), 1);
}

} // namespace
