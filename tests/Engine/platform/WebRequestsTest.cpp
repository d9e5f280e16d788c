/*
 * Runs web requests against a local server and checks how their answers come back. A transfer runs
 * apart from the main thread, and its callback is made there while the host steps a frame, so the
 * tests step the host until an answer is in and then a little further where a second one would be
 * wrong. The cases cover the methods, abort, time limit, offline state, refused schemes, the end
 * of the host, progress reports, and compressed or oversized answers.
 */
#include "Engine/platform/WebRequests.h"
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/NetworkReachability.h"
#include "support/CapturedLog.h"
#include "support/LoopbackServer.h"
#include "support/StepUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

using Engine::WebMethod;
using Engine::WebRequest;
using Engine::WebRequests;
using Engine::WebResponse;

namespace {

class WebRequestsTest : public ::testing::Test {
protected:
    TestSupport::CapturedLog log;
    void SetUp() override { host = std::make_unique<Engine::Host>(); }
    // The forced reachability is process-wide and would make later tests offline. The host ends
    // here, while the server member still stands.
    void TearDown() override {
        Engine::NetworkReachability::ResetForTests();
        host.reset();
    }

    bool StepUntil(const std::function<bool()>& done) { return TestSupport::StepUntil(*host, done); }

    // Calls are counted and not just flagged, so a second answer shows. Frame and thread tell
    // where the callback ran; frame stays -1 until then.
    struct Answer {
        std::optional<WebResponse> response;
        int calls = 0;
        int frame = -1;
        std::thread::id thread;
    };
    // The callback holds a reference to answer, which must live until the request has answered or
    // the host has ended. The returned id serves Abort and InFlight.
    std::uint64_t Send(WebRequest request, Answer& answer) {
        return WebRequests::Send(std::move(request), [this, &answer](const WebResponse& response) {
            ++answer.calls;
            answer.response = response;
            answer.frame = host->FrameCount();
            answer.thread = std::this_thread::get_id();
        });
    }

    TestSupport::LoopbackServer server;
    std::unique_ptr<Engine::Host> host;
};

TEST_F(WebRequestsTest, GetPostAndHeadAnswerOnceOnTheMainThreadAtTheEndOfAFrame) {
    Answer get, post, head, missing;
    Send({WebMethod::Get, server.Url("/text"), {}, {}, 0.0}, get);
    Send({WebMethod::Post,
          server.Url("/echo"),
          {{"Content-Type", "text/plain; charset=UTF-8"}},
          "a=1&b=2",
          0.0},
         post);
    Send({WebMethod::Head, server.Url("/sized"), {}, {}, 0.0}, head);
    Send({WebMethod::Get, server.Url("/missing"), {}, {}, 0.0}, missing);
    // Nothing is answered inside the call, even for a fast server.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(get.calls, 0);
    ASSERT_TRUE(StepUntil([&] { return get.calls && post.calls && head.calls && missing.calls; }));
    // Three more frames give a wrong second answer the chance to arrive before the counts are
    // checked.
    for (int i = 0; i < 3; ++i)
        host->Step(0.016f);

    EXPECT_EQ(get.calls, 1);
    EXPECT_TRUE(get.response->Succeeded());
    EXPECT_EQ(get.response->body, "hello");
    EXPECT_EQ(get.thread, std::this_thread::get_id());
    EXPECT_GE(get.frame, 1);

    EXPECT_EQ(post.calls, 1);
    EXPECT_EQ(post.response->body, "a=1&b=2");
    // Header gives null for a name that is not there, so this stops the test before the pointer is
    // read.
    ASSERT_NE(post.response->Header("x-got-type"), nullptr);
    EXPECT_EQ(*post.response->Header("x-got-type"), "text/plain; charset=UTF-8");

    EXPECT_EQ(head.calls, 1);
    EXPECT_TRUE(head.response->Succeeded());
    // An answer to HEAD has no body, so the length comes from the header and not from counted
    // bytes.
    EXPECT_EQ(head.response->contentLength, 12345);
    EXPECT_TRUE(head.response->body.empty());

    EXPECT_EQ(missing.calls, 1);
    // completed means that an HTTP answer came, whatever its status; Succeeded() also turns down a
    // 404.
    EXPECT_TRUE(missing.response->completed);
    EXPECT_EQ(missing.response->status, 404);
    EXPECT_FALSE(missing.response->Succeeded());
}

TEST_F(WebRequestsTest, AbortStopsAHangingTransferAndStillAnswersOnce) {
    Answer hang;
    const std::uint64_t id = Send({WebMethod::Get, server.Url("/hang"), {}, {}, 0.0}, hang);
    // Waiting until the server has seen the request makes sure the abort meets a running transfer
    // and not one yet to start.
    ASSERT_TRUE(StepUntil([&] { return server.Calls("/hang") == 1; }));
    EXPECT_TRUE(WebRequests::InFlight(id));
    WebRequests::Abort(id);
    // A second abort of the same id must not bring a second answer; the extra frame below would
    // show it.
    WebRequests::Abort(id);
    ASSERT_TRUE(StepUntil([&] { return hang.calls > 0; }));
    host->Step(0.016f);
    EXPECT_EQ(hang.calls, 1);
    EXPECT_TRUE(hang.response->aborted);
    EXPECT_FALSE(hang.response->Succeeded());
    EXPECT_FALSE(WebRequests::InFlight(id));
}

TEST_F(WebRequestsTest, ATransferTimeLimitEndsItAsTimedOut) {
    Answer hang;
    // The 0.2 is the time limit in seconds. The test does not abort, so the limit has to end the
    // transfer.
    Send({WebMethod::Get, server.Url("/hang"), {}, {}, 0.2}, hang);
    ASSERT_TRUE(StepUntil([&] { return hang.calls > 0; }));
    EXPECT_TRUE(hang.response->timedOut);
    EXPECT_FALSE(hang.response->Succeeded());
}

TEST_F(WebRequestsTest, OfflineRequestsFailAtTheNextHandBackWithoutReachingTheServer) {
    Engine::NetworkReachability::SetForTests(Engine::Reachability::NotReachable);
    Answer get;
    Send({WebMethod::Get, server.Url("/text"), {}, {}, 0.0}, get);
    EXPECT_EQ(get.calls, 0);
    // One step is enough here, with no waiting loop, because no transfer is started.
    host->Step(0.016f);
    EXPECT_EQ(get.calls, 1);
    EXPECT_EQ(get.response->error, "network not reachable");
    EXPECT_EQ(server.Calls("/text"), 0);
}

TEST_F(WebRequestsTest, OnlyWebSchemesAreFetched) {
    Answer file;
    // The file exists on ordinary Unix systems, so the empty body shows it was not read, not that
    // it was missing.
    Send({WebMethod::Get, "file:///etc/passwd", {}, {}, 0.0}, file);
    ASSERT_TRUE(StepUntil([&] { return file.calls > 0; }));
    EXPECT_FALSE(file.response->completed);
    EXPECT_TRUE(file.response->body.empty());
}

TEST_F(WebRequestsTest, RequestsStillRunningWhenTheHostEndsAreDroppedWithoutACall) {
    Answer hang;
    Send({WebMethod::Get, server.Url("/hang"), {}, {}, 0.0}, hang);
    // The request must be under way when the host ends, or the test would only cover one that had
    // not started.
    ASSERT_TRUE(StepUntil([&] { return server.Calls("/hang") == 1; }));
    host.reset();
    EXPECT_EQ(hang.calls, 0);
    // A new host must not inherit the old request: none is in flight, and a step on it does not
    // call the old callback.
    host = std::make_unique<Engine::Host>();
    EXPECT_EQ(WebRequests::InFlightCount(), 0u);
    host->Step(0.01f);
    EXPECT_EQ(hang.calls, 0);
}

TEST_F(WebRequestsTest, ProgressComesInPiecesOnTheMainThreadAndAllBeforeTheAnswer) {
    struct Report {
        std::int64_t received;
        std::int64_t total;
        int frame;
        std::thread::id thread;
    };
    std::vector<Report> reports;
    Answer slow;
    // Holds how many reports had come when the answer arrived. If it equals the final count, no
    // report came later, not even in the extra frame.
    int answeredAfterReports = -1;
    WebRequests::Send(
        {WebMethod::Get, server.Url("/slow"), {}, {}, 0.0},
        [&](const WebResponse& response) {
            ++slow.calls;
            slow.response = response;
            answeredAfterReports = static_cast<int>(reports.size());
        },
        [&](std::int64_t received, std::int64_t total) {
            reports.push_back({received, total, host->FrameCount(), std::this_thread::get_id()});
        });
    ASSERT_TRUE(StepUntil([&] { return slow.calls > 0; }));
    host->Step(0.016f);
    ASSERT_TRUE(slow.response->Succeeded());
    EXPECT_EQ(slow.response->body.size(), TestSupport::LoopbackServer::kSlowBytes);
    // The download spans frames, so it is told more than once, and every report is before the answer.
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(answeredAfterReports, static_cast<int>(reports.size()));
    // received is the size of one piece and not a running total, so the pieces must add up to the
    // whole body, while total is the full size in each report.
    std::int64_t sum = 0;
    for (const Report& report : reports) {
        EXPECT_GT(report.received, 0);
        EXPECT_EQ(report.total, static_cast<std::int64_t>(TestSupport::LoopbackServer::kSlowBytes));
        EXPECT_EQ(report.thread, std::this_thread::get_id());
        sum += report.received;
    }
    EXPECT_EQ(sum, static_cast<std::int64_t>(TestSupport::LoopbackServer::kSlowBytes));
    EXPECT_LT(reports.front().frame, reports.back().frame);
}

TEST_F(WebRequestsTest, ACompressedAnswerIsAskedForAndUnpacked) {
    Answer packed, plain;
    WebRequest asking{WebMethod::Get, server.Url("/packed"), {}, {}, 0.0};
    // decompress is set by name, as the braces above only fill the request's first five fields.
    asking.decompress = true;
    Send(asking, packed);
    ASSERT_TRUE(StepUntil([&] { return packed.calls > 0; }));
    ASSERT_TRUE(packed.response->Succeeded());
    // The server counts requests that ask for gzip under this name of its own. The plain request
    // further down must leave the count at 1.
    EXPECT_EQ(server.Calls("/packed:gzip"), 1);
    EXPECT_EQ(packed.response->body, TestSupport::LoopbackServer::PackedText());
    // What travelled was the packed form.
    EXPECT_LT(packed.response->contentLength,
              static_cast<std::int64_t>(TestSupport::LoopbackServer::PackedText().size()) / 4);

    Send({WebMethod::Get, server.Url("/packed"), {}, {}, 0.0}, plain);
    ASSERT_TRUE(StepUntil([&] { return plain.calls > 0; }));
    EXPECT_EQ(server.Calls("/packed:gzip"), 1);
    EXPECT_EQ(plain.response->body, TestSupport::LoopbackServer::PackedText());
}

TEST_F(WebRequestsTest, AnAnswerThatUnpacksBeyondTheCapIsRefused) {
    Answer bomb;
    WebRequest request{WebMethod::Get, server.Url("/bomb"), {}, {}, 0.0};
    request.decompress = true;
    Send(request, bomb);
    ASSERT_TRUE(StepUntil([&] { return bomb.calls > 0; }));
    // Going over the cap counts as a failed transfer, with completed false and an error text, not
    // as a shortened success.
    EXPECT_FALSE(bomb.response->completed);
    EXPECT_EQ(bomb.response->error, "the answer is larger than allowed");
    // The body may be empty or hold a part, but not more than the cap.
    EXPECT_TRUE(bomb.response->body.empty() || bomb.response->body.size() <= WebRequests::kMaxResponseBytes);
}

} // namespace
