/*
 * Exercises the sign-in front end against a local game account whose id and outcome each test
 * chooses. A sign-in is started by plugin start-up or by a login call, and its answer is delivered
 * when the host takes a step, so tests install handlers first, step once and then read the
 * collected answers. Both the account and the proxy are reached through static access, and the
 * request counter on the account tells a real sign-in from an answer given without one.
 */
#include "ExternalShared/services/social/GameCenterProxy.h"
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/services/social/LocalGameAccount.h"
#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Engine::LocalGameAccount;

namespace {

class GameCenterProxyTest : public ::testing::Test {
protected:
    TestSupport::CapturedLog log;
    void SetUp() override { host = std::make_unique<Engine::Host>(); }
    void TearDown() override { host.reset(); }
    void Account(std::string id, bool succeeds = true) {
        LocalGameAccount::Instance().Configure({std::move(id), "Runner", false, succeeds});
    }

    std::unique_ptr<Engine::Host> host;
};

TEST_F(GameCenterProxyTest, StartUpSignsInOnceSilentlyAndOffersTheIdAndName) {
    Account("local-player-0001");
    std::vector<bool> answers;
    // Installed before start-up, because InitializePlugin begins signing in at once, as the next
    // check shows.
    GameCenterProxy::OnLoggedIn() = [&](bool ok) { answers.push_back(ok); };
    GameCenterProxy::InitializePlugin();
    EXPECT_TRUE(GameCenterProxy::IsLoggingIn());
    GameCenterProxy::Login(true); // ignored while signing in
    host->Step(0.016f);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_TRUE(GameCenterProxy::AlreadyAuthenticated());
    EXPECT_FALSE(GameCenterProxy::IsLoggingIn());
    // The handler is cleared once it has been called, so a later sign-in needs a new one.
    EXPECT_FALSE(GameCenterProxy::OnLoggedIn());
    EXPECT_TRUE(GameCenterProxy::IsAuthenticated());
    EXPECT_EQ(GameCenterProxy::UserID(), "local-player-0001");
    EXPECT_EQ(GameCenterProxy::UserName(), "Runner");
    EXPECT_EQ(LocalGameAccount::Instance().SignInRequests(), 1);
}

TEST_F(GameCenterProxyTest, AnIdOfFiveCharactersOrFewerCountsAsNoSignInForTheBackEnd) {
    // Start-up is not run here, so the platform has to be made active by hand before logging in.
    Engine::Social::Activate(GameCenterProxy::PluginPlatformName);
    struct Case {
        const char* id;
        bool signInSucceeds;
        bool reported;
    };
    // Six characters is the shortest id that passes. Five fail although the account accepts the
    // sign-in, and six fail when it refuses. In both failing cases the id and name must read as
    // empty too.
    const Case cases[] = {{"abcdef", true, true}, {"abcde", true, false}, {"abcdef", false, false}};
    for (const Case& c : cases) {
        Account(c.id, c.signInSucceeds);
        std::vector<bool> answers;
        GameCenterProxy::Login([&](bool ok) { answers.push_back(ok); });
        host->Step(0.016f);
        EXPECT_EQ(answers, (std::vector<bool>{c.reported})) << c.id;
        EXPECT_EQ(GameCenterProxy::UserID().empty(), !c.reported) << c.id;
        EXPECT_EQ(GameCenterProxy::UserName().empty(), !c.reported) << c.id;
    }
}

TEST_F(GameCenterProxyTest, ASecondStartUpSignInAfterARefusalAnswersFalseOnlyWhenSilent) {
    Account("local-player-0001", false);
    GameCenterProxy::InitializePlugin();
    host->Step(0.016f);
    EXPECT_FALSE(GameCenterProxy::IsAuthenticationSuccess());
    std::vector<bool> answers;
    GameCenterProxy::OnLoggedIn() = [&](bool ok) { answers.push_back(ok); };
    // Two calls give a single false, and the request count stays at the one made by start-up:
    // after a refusal the account is not asked again.
    GameCenterProxy::Login(false);
    GameCenterProxy::Login(true);
    host->Step(0.016f);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(LocalGameAccount::Instance().SignInRequests(), 1);
}

TEST_F(GameCenterProxyTest, WithoutThePlatformTheErrorIsLoggedAndTheDefaultRefuses) {
    LocalGameAccount::Instance(); // the game's account is there; then its name is taken away
    // A null registration under this name makes the platform lookup fail, which is what produces
    // the logged error.
    Engine::Social::Register(GameCenterProxy::PluginPlatformName, nullptr);
    GameCenterProxy::OverrideDefaultSocialInterface();
    EXPECT_TRUE(Engine::Log::Contains("Cant find google play games platform!!!!", Engine::LogLevel::Error));
    std::vector<bool> answers;
    GameCenterProxy::Login([&](bool ok) { answers.push_back(ok); });
    host->Step(0.016f);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    // Zero requests prove that the refusal came from the default platform and not from the
    // account.
    EXPECT_EQ(LocalGameAccount::Instance().SignInRequests(), 0);
}

#ifdef DEVELOPMENT_BUILD
TEST_F(GameCenterProxyTest, TheEditorIdentityIsATestSwitchAndOffByDefault) {
    EXPECT_EQ(GameCenterProxy::UserID(), "");
    GameCenterProxy::SetEditorModeForTests(true);
    EXPECT_EQ(GameCenterProxy::UserID(), "Pelkorush");
    EXPECT_EQ(GameCenterProxy::UserName(), "Pelko");
    std::vector<bool> answers;
    // This account would fail twice over, being too short an id and a refused sign-in, so the true
    // answer below can only come from the editor identity.
    Account("abc", false);
    GameCenterProxy::Login([&](bool ok) { answers.push_back(ok); });
    host->Step(0.016f);
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_TRUE(GameCenterProxy::IsAuthenticated());
}
#endif

} // namespace
