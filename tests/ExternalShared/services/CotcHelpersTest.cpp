/*
 * Drives cloud set-up, logins and session resumption through static helpers, over the embedded
 * transport. The helpers keep one cloud, a current player and a player list between calls, so the
 * fixture resets that state around every test and then hands over client settings before the first
 * set-up. Tests pass Answer objects as callbacks, step the host until they are called, and then
 * compare call counts, values and the helpers' own state. Checks made straight after a call, with
 * no stepping between, pin answers that must arrive before the call returns.
 */
#include "ExternalShared/services/backend/CotcCloudHelper.h"
#include "ExternalShared/services/backend/CotcLoginHelper.h"
#include "Engine/services/BackendFixture.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <gtest/gtest.h>

using namespace BackendTests;
using Engine::Backend::Cloud;
using Engine::Backend::Gamer;

namespace {

class CotcHelpersTest : public BackendTest {
protected:
    // Settings go in last: whatever the reset clears, they are in place when a test first calls
    // Intialize.
    void SetUp() override {
        BackendTest::SetUp();
        FrameworkStatics::ResetForTests();
        CotcCloudHelper::SetClientSettingsForTests(settings);
    }
    // The reverse of SetUp: helper statics are dropped while the base fixture still stands, so
    // nothing they hold outlives it.
    void TearDown() override {
        FrameworkStatics::ResetForTests();
        BackendTest::TearDown();
    }
    // Failure is noted without a value, so the wait has something to end on. The expectation then
    // fails and an empty Cloud is returned instead of reading an empty optional.
    Cloud Ready() {
        Answer<Cloud> answer;
        CotcCloudHelper::Intialize(answer.OnSuccess(), [&answer] { answer.Note(); });
        Wait(answer);
        EXPECT_TRUE(answer.value.has_value());
        return answer.value.value_or(Cloud{});
    }
};

TEST_P(CotcHelpersTest, TheCloudIsSetUpOnceAndEveryCallerHearsOfIt) {
    Answer<Cloud> first, second, raised;
    // Subscribed before set-up starts, and counted apart from the callers' callbacks: two callers
    // must still raise the event just once.
    CotcCloudHelper::Event_CloudInitialized().Add([&raised](const Cloud& cloud) {
        raised.value = cloud;
        raised.Note();
    });
    int failures = 0;
    CotcCloudHelper::Intialize(first.OnSuccess(), [&] { ++failures; });
    CotcCloudHelper::Intialize(second.OnSuccess(), [&] { ++failures; }); // while it runs
    EXPECT_FALSE(CotcCloudHelper::IsInitialized());
    // Only the first caller is waited for, so the checks below also require the second to have
    // been answered by the same completion.
    Wait(first);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(raised.calls, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(CotcCloudHelper::IsInitialized());
    Answer<Cloud> late;
    // No stepping follows, so the callback must run inside this call, and the event must not be
    // raised again.
    CotcCloudHelper::Intialize(late.OnSuccess(), [&] { ++failures; });
    EXPECT_EQ(late.calls, 1); // answered with the kept cloud
    EXPECT_EQ(raised.calls, 1);
    EXPECT_TRUE(Engine::Log::Captured().empty()); // the helper writes no log lines
}

TEST_P(CotcHelpersTest, AFailedSetUpCallsTheFailureWithoutArgumentsAndIsNotRetried) {
    Engine::Backend::ClientSettings broken = settings;
    broken.address.clear();
    // Nothing can create a directory under /proc, whatever rights the process has, so opening the
    // database there fails.
    broken.databasePath = "/proc/quabb-no-such/backend.sqlite"; // cannot be made
    CotcCloudHelper::SetClientSettingsForTests(broken);
    int failures = 0, successes = 0, raised = 0;
    CotcCloudHelper::Event_CloudInitialized().Add([&](const Cloud&) { ++raised; });
    CotcCloudHelper::Intialize([&](const Cloud&) { ++successes; }, [&] { ++failures; });
    ASSERT_TRUE(TestSupport::StepUntil(*host, [&] { return failures > 0; }));
    // The failure is remembered: this call reports it before returning, taking failures from 1 to
    // 2 without another step.
    CotcCloudHelper::Intialize([&](const Cloud&) { ++successes; }, [&] { ++failures; });
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(CotcCloudHelper::IsInitialized());
}

TEST_P(CotcHelpersTest, AFailedRequestIsRetriedOnceAfterASecondThenAborted) {
    std::shared_ptr<void> userData;
    Engine::Backend::FailedRequest first("http://backend/login", userData);
    // The user data is the only memory between attempts. It starts empty, the helper fills it and
    // asks for a delay; the next failure carries the same pointer, is seen as a repeat, and gets
    // -1, which means abort.
    CotcCloudHelper::RetryFailedRequestOnce(first);
    EXPECT_EQ(first.RetryDelay(), CotcCloudHelper::httpRequestRetryDelay);
    EXPECT_TRUE(userData);
    Engine::Backend::FailedRequest again("http://backend/login", userData);
    CotcCloudHelper::RetryFailedRequestOnce(again);
    EXPECT_EQ(again.RetryDelay(), -1);
    EXPECT_TRUE(Engine::Log::Captured().empty());
}

TEST_P(CotcHelpersTest, TheFirstPlayerStaysCurrentUntilSwitchedAndEveryPlayerIsKept) {
    const Cloud cloud = Ready();
    EXPECT_EQ(CotcLoginHelper::CurrentGamer(), nullptr);
    Answer<Gamer> a, b;
    CotcLoginHelper::LoginGameCenter(cloud, "player-a", a.OnSuccess(), a.OnError(), kNetworkSecret, "Runner");
    Wait(a);
    ASSERT_TRUE(a.value);
    CotcLoginHelper::LoginGameCenter(cloud, "player-b", b.OnSuccess(), b.OnError(), kNetworkSecret);
    Wait(b);
    ASSERT_TRUE(b.value);
    ASSERT_NE(CotcLoginHelper::CurrentGamer(), nullptr);
    // The second login adds a player but does not take over as current; that needs the explicit
    // switch below.
    EXPECT_EQ(CotcLoginHelper::CurrentGamer()->GamerId(), a.value->GamerId());
    ASSERT_EQ(CotcLoginHelper::Gamers().size(), 2u);
    CotcLoginHelper::SwitchActiveGamer(*b.value);
    EXPECT_EQ(CotcLoginHelper::CurrentGamer()->GamerId(), b.value->GamerId());
    EXPECT_EQ(CotcLoginHelper::Gamers().size(), 2u);

    // The name given at login reached the profile; a resumed session sees it.
    Frames(5);
    Answer<Gamer> resumed;
    CotcLoginHelper::Backend_ResumeSession(cloud, a.value->GamerId(), a.value->GamerSecret(), resumed.OnSuccess(),
                                           resumed.OnError());
    Wait(resumed);
    ASSERT_TRUE(resumed.value);
    EXPECT_EQ(resumed.value->Profile().Text("displayName"), "Runner");
    // Player-a was listed already, so resuming leaves two entries instead of adding a third, and
    // player-b remains current.
    EXPECT_EQ(CotcLoginHelper::Gamers().size(), 2u);
    EXPECT_EQ(CotcLoginHelper::CurrentGamer()->GamerId(), b.value->GamerId());
}

TEST_P(CotcHelpersTest, ARefusedLoginOrAMissingCloudReachesOnlyTheErrorCallback) {
    Answer<Gamer> noCloud;
    // A default Cloud stands for one that was never set up. The error is checked without waiting,
    // so it has to be delivered inside the call.
    CotcLoginHelper::LoginGameCenter(Cloud{}, "player-a", noCloud.OnSuccess(), noCloud.OnError(), kNetworkSecret);
    ASSERT_TRUE(noCloud.error);
    EXPECT_EQ(noCloud.error->code, Engine::Backend::ErrorCode::NotSetUp);
    Answer<Gamer> noCloudResume;
    CotcLoginHelper::Backend_ResumeSession(Cloud{}, "id", "secret", noCloudResume.OnSuccess(), noCloudResume.OnError());
    ASSERT_TRUE(noCloudResume.error);

    const Cloud cloud = Ready();
    Answer<Gamer> wrongSecret, wrongSession;
    CotcLoginHelper::LoginGameCenter(cloud, "player-a", wrongSecret.OnSuccess(), wrongSecret.OnError(), "bad");
    Wait(wrongSecret);
    EXPECT_FALSE(wrongSecret.value);
    EXPECT_TRUE(wrongSecret.error);
    CotcLoginHelper::Backend_ResumeSession(cloud, "no-such-id", "secret", wrongSession.OnSuccess(),
                                           wrongSession.OnError());
    Wait(wrongSession);
    EXPECT_FALSE(wrongSession.value);
    // One call and no value together mean that the single answer was the error.
    EXPECT_EQ(wrongSession.calls, 1);
    EXPECT_EQ(CotcLoginHelper::CurrentGamer(), nullptr);
    EXPECT_TRUE(CotcLoginHelper::Gamers().empty());

    // Without callbacks a failure leaves no trace.
    CotcLoginHelper::LoginGameCenter(cloud, "player-a", nullptr, nullptr, "bad");
    // A few frames let the refused request run to its end; a pending count of zero shows that it
    // was not left queued.
    Frames(5);
    EXPECT_EQ(cloud.PendingCount(), 0u);
}

// The TEST_P bodies run only through an instantiation, and this one supplies a single transport.
INSTANTIATE_TEST_SUITE_P(Embedded, CotcHelpersTest, ::testing::Values(Transport::Embedded), TransportName);

} // namespace
