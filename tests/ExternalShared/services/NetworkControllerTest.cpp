/*
 * Runs the web request layer against a loopback server in the test process. Requests go out
 * through static calls, progress as the host is stepped, and sit in a shared table keyed by URL
 * until they finish, time out or are cancelled. Offline and duplicate requests never reach the
 * server and are answered inside the call. The coroutine handler must exist before any request or
 * routine starts, so the fixture creates it right after the host.
 */
#include "ExternalShared/services/network/NetworkController.h"
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/NetworkReachability.h"
#include "Engine/platform/WebRequests.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/services/network/WebAsync.h"
#include "support/CapturedLog.h"
#include "support/LoopbackServer.h"
#include "support/StepUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Keeps the latest answer and counts the calls, so that a callback run twice is noticed. A null
// transfer after a failure means that nothing was sent.
struct Result {
    int calls = 0;
    bool success = false;
    std::shared_ptr<Engine::WebTransfer> www;
    NetworkController::Holder holder;
};

class NetworkControllerTest : public ::testing::Test {
protected:
    TestSupport::CapturedLog log;
    void SetUp() override {
        host = std::make_unique<Engine::Host>();
        CoroutineHandler::Initialize();
        host->Step(0.016f);
    }
    // The host goes first, ending the stepping before the reachability override is lifted.
    void TearDown() override {
        host.reset();
        Engine::NetworkReachability::ResetForTests();
    }
    // The returned callback holds a reference, so the Result has to outlive the request.
    static NetworkController::Callback Into(Result& result) {
        return [&result](bool success, std::shared_ptr<Engine::WebTransfer> www) {
            ++result.calls;
            result.success = success;
            result.www = std::move(www);
        };
    }
    // The delta can be set to zero to let the server catch up without using any of a request's
    // time.
    bool StepUntil(const std::function<bool()>& done, float delta = 0.016f) {
        return TestSupport::StepUntil(*host, done, delta);
    }

    TestSupport::LoopbackServer server;
    std::unique_ptr<Engine::Host> host;
};

TEST_F(NetworkControllerTest, GetAndPostFinishWithOneCallback) {
    Result get, post;
    NetworkController::GET(server.Url("/text"), Into(get));
    NetworkController::POST(
        server.Url("/echo"), {'h', 'i'},
        [&post](bool success, std::shared_ptr<Engine::WebTransfer> www,
                const NetworkController::Holder& holder) {
            ++post.calls;
            post.success = success;
            post.www = std::move(www);
            post.holder = holder;
        },
        NetworkController::Holder{std::string("mine")});
    ASSERT_TRUE(StepUntil([&] { return get.calls && post.calls; }));
    // One more step after both answers gives a repeated callback the chance to appear before the
    // counts are checked.
    host->Step(0.016f);
    EXPECT_EQ(get.calls, 1);
    EXPECT_TRUE(get.success);
    EXPECT_EQ(get.www->Text(), "hello");
    EXPECT_EQ(post.calls, 1);
    EXPECT_EQ(post.www->Text(), "hi");
    EXPECT_EQ(*post.www->Response().Header("x-got-type"), "text/plain; charset=UTF-8");
    ASSERT_EQ(post.holder.size(), 1u);
    // any_cast throws unless the stored type is exactly std::string, so the holder must come back
    // with its type unchanged.
    EXPECT_EQ(std::any_cast<std::string>(post.holder[0]), "mine");
    EXPECT_TRUE(NetworkController::Requests().empty());
}

TEST_F(NetworkControllerTest, OfflineRequestsFailAtOnceWithNothing) {
    Engine::NetworkReachability::SetForTests(Engine::Reachability::NotReachable);
    EXPECT_FALSE(NetworkController::IsInternetAvailable());
    Result get;
    NetworkController::GET(server.Url("/text"), Into(get));
    // Checked without a step: being offline is reported before GET returns.
    EXPECT_EQ(get.calls, 1);
    EXPECT_FALSE(get.success);
    EXPECT_EQ(get.www, nullptr);
    EXPECT_EQ(server.Calls("/text"), 0);
}

TEST_F(NetworkControllerTest, ADuplicateOfARequestInFlightIsAnsweredWithFailureAndNotSent) {
    Result first, second;
    NetworkController::GET(server.Url("/hang"), Into(first));
    // The first request still occupies this URL's key, so the second fails at once and the first
    // carries on undisturbed.
    NetworkController::GET(server.Url("/hang"), Into(second));
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.success);
    EXPECT_EQ(second.www, nullptr);
    EXPECT_EQ(first.calls, 0);
    ASSERT_TRUE(StepUntil([&] { return server.Calls("/hang") == 1; }));
    server.ReleaseHanging();
    ASSERT_TRUE(StepUntil([&] { return first.calls > 0; }));
    EXPECT_TRUE(first.success);
    EXPECT_EQ(server.Calls("/hang"), 1);
}

TEST_F(NetworkControllerTest, RequestsWithoutACallbackGetKeysOfTheirOwn) {
    NetworkController::GET(server.Url("/hang"), NetworkController::Callback{});
    NetworkController::GET(server.Url("/hang"), NetworkController::Callback{});
    const auto& requests = NetworkController::Requests();
    // Without a callback the key is the URL followed by a running counter, here 0 and then 1. The
    // keys differ, so neither request counts as a duplicate and both reach the server.
    EXPECT_TRUE(requests.contains(server.Url("/hang") + "0"));
    EXPECT_TRUE(requests.contains(server.Url("/hang") + "1"));
    EXPECT_EQ(NetworkController::requestCounter(), 2);
    ASSERT_TRUE(StepUntil([&] { return server.Calls("/hang") == 2; }));
}

TEST_F(NetworkControllerTest, AHangingRequestTimesOutOnRealTimeEvenWhilePausedAndIsStopped) {
    // With game time frozen, only the unscaled step length can bring the timeout about.
    host->SetTimeScale(0.0f);
    Result hang;
    NetworkController::GET(server.Url("/hang"), Into(hang));
    // Zero-length steps keep this wait out of the timeout sum.
    ASSERT_TRUE(StepUntil([&] { return server.Calls("/hang") == 1; }, 0.0f));
    for (int i = 0; i < 19; ++i)
        host->Step(0.5f); // 9.5 s
    EXPECT_EQ(hang.calls, 0);
    // Two more half-second steps make 21 * 0.5 = 10.5 s, so the limit must lie above 9.5 s and no
    // higher than 10.5 s.
    for (int i = 0; i < 2; ++i)
        host->Step(0.5f);
    ASSERT_EQ(hang.calls, 1);
    EXPECT_FALSE(hang.success);
    // Unlike an offline or duplicate request, this one was sent, so the callback gets its
    // transfer, already stopped.
    EXPECT_TRUE(hang.www->Stopped());
    EXPECT_TRUE(NetworkController::Requests().empty());
}

TEST_F(NetworkControllerTest, CancelEndsTheRequestWithFailure) {
    Result hang;
    NetworkController::GET(server.Url("/hang"), Into(hang));
    NetworkController::CANCEL(server.Url("/hang"));
    // No request has this URL, so cancelling it must do nothing.
    NetworkController::CANCEL(server.Url("/other"));
    ASSERT_TRUE(StepUntil([&] { return hang.calls > 0; }));
    EXPECT_FALSE(hang.success);
}

TEST_F(NetworkControllerTest, FileSizeComesFromHeadAndAFailureGivesMinusOne) {
    struct Case {
        std::string url;
        std::int64_t size;
    };
    // The cases are a known length, a 404 reply and a port where no server is expected to listen;
    // both kinds of failure give -1.
    const Case cases[] = {
        {server.Url("/sized"), 12345}, {server.Url("/missing"), -1}, {"http://127.0.0.1:1/x", -1}};
    for (const Case& c : cases) {
        // An empty optional means no answer yet, which keeps it distinct from the -1 that reports
        // a failure.
        std::optional<std::int64_t> size;
        CoroutineHandler::Instance()->StartRoutine(
            NetworkController::GetURLFileSize(c.url, [&size](std::int64_t value) { size = value; }));
        ASSERT_TRUE(StepUntil([&] { return size.has_value(); })) << c.url;
        EXPECT_EQ(*size, c.size) << c.url;
    }
}

TEST_F(NetworkControllerTest, MissingUrlCheckFlagsA404AndNotAPresentResource) {
    struct Case {
        std::string url;
        bool missing;
    };
    const Case cases[] = {{server.Url("/missing"), true}, {server.Url("/sized"), false}};
    for (const Case& c : cases) {
        auto check = std::make_shared<WebAsync>();
        CoroutineHandler::Instance()->StartRoutine(check->CheckForMissingURL(c.url));
        // The missing flag has meaning only once the completed flag is set, so completion is
        // awaited first.
        ASSERT_TRUE(StepUntil([&] { return check->isURLcheckingCompleted; })) << c.url;
        EXPECT_EQ(check->isURLmissing, c.missing) << c.url;
    }
}

TEST(NetworkControllerPacking, AMarkerCharacterLeadsThePackedText) {
    EXPECT_EQ(NetworkController::PackPostData("abc", true), "0abc");
    EXPECT_EQ(NetworkController::UnPackPostData(std::string_view("0abc")), "abc");
    // Unpacking drops the first character whatever it is, here '1' instead of the '0' written
    // above. Empty input has no marker to drop and gives an empty string.
    EXPECT_EQ(NetworkController::UnPackPostData(std::vector<std::uint8_t>{'1', 'x'}), "x");
    EXPECT_EQ(NetworkController::UnPackPostData(std::string_view()), "");
}

} // namespace
