/*
 * Checks the web client against a loopback server: downloads with progress and compression,
 * failures, restarts, uploads and a client destroyed in mid-request. Download returns at once and
 * its outcome reaches the client's public fields while the host is stepped, so a test starts a
 * request, steps until IsDone and then reads the fields. The server counts calls by path, which
 * lets a test wait until a request has arrived before it interferes.
 */
#include "ExternalShared/services/network/VexoWebClient.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/WebRequests.h"
#include "support/CapturedLog.h"
#include "support/LoopbackServer.h"
#include "support/StepUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using TestSupport::LoopbackServer;

namespace {

class VexoWebClientTest : public ::testing::Test {
protected:
    TestSupport::CapturedLog log;
    void SetUp() override { host = std::make_unique<Engine::Host>(); }
    // The host goes here, before the members are destroyed, so the server outlives the requests
    // that the host drives.
    void TearDown() override { host.reset(); }
    bool StepUntil(const std::function<bool()>& done) { return TestSupport::StepUntil(*host, done); }

    LoopbackServer server;
    std::unique_ptr<Engine::Host> host;
};

TEST_F(VexoWebClientTest, DownloadReportsRisingProgressAndEndsWithTheWholeAnswer) {
    VexoWebClient client;
    client.Download(server.Url("/slow"));
    EXPECT_FALSE(client.IsDone);
    EXPECT_EQ(client.progress(), 0.0f);
    std::vector<float> seen;
    // The sample is taken before IsDone is read, so the last one comes from the frame that
    // finished and completes the rising series.
    ASSERT_TRUE(StepUntil([&] {
        seen.push_back(client.progress());
        return client.IsDone;
    }));
    EXPECT_TRUE(client.error.empty()) << client.error;
    EXPECT_EQ(client.data.size(), LoopbackServer::kSlowBytes);
    EXPECT_EQ(client.bytesReceived, static_cast<std::int64_t>(LoopbackServer::kSlowBytes));
    EXPECT_EQ(client.totalBytes, static_cast<std::int64_t>(LoopbackServer::kSlowBytes));
    EXPECT_FLOAT_EQ(client.progress(), 1.0f);
    // Seen part-way on some frame, never going back and never past the whole.
    bool partWay = false;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        partWay = partWay || (seen[i] > 0.0f && seen[i] < 1.0f);
        EXPECT_LE(seen[i], 1.0f);
        if (i > 0) {
            EXPECT_GE(seen[i], seen[i - 1]);
        }
    }
    EXPECT_TRUE(partWay);
}

TEST_F(VexoWebClientTest, DownloadAsksForACompressedAnswerAndHandsBackTheUnpackedBytes) {
    VexoWebClient client;
    client.Download(server.Url("/packed"));
    ASSERT_TRUE(StepUntil([&] { return client.IsDone; }));
    EXPECT_EQ(server.Calls("/packed:gzip"), 1);
    EXPECT_EQ(std::string(client.data.begin(), client.data.end()), LoopbackServer::PackedText());
    // The progress counts what travelled: the packed bytes, all of them.
    EXPECT_GT(client.totalBytes, 0);
    EXPECT_LT(client.totalBytes, static_cast<std::int64_t>(LoopbackServer::PackedText().size()));
    EXPECT_EQ(client.bytesReceived, client.totalBytes);
}

TEST_F(VexoWebClientTest, AFailedDownloadSaysWhyAndASecondDownloadStartsClean) {
    VexoWebClient client;
    client.Download(server.Url("/missing"));
    ASSERT_TRUE(StepUntil([&] { return client.IsDone; }));
    EXPECT_EQ(client.error, "HTTP 404");
    // Reusing the client clears IsDone and the old "HTTP 404" inside the call, before a step runs,
    // so a caller polling IsDone can't take the former result for the new one.
    client.Download(server.Url("/text"));
    EXPECT_FALSE(client.IsDone);
    EXPECT_TRUE(client.error.empty());
    ASSERT_TRUE(StepUntil([&] { return client.IsDone; }));
    EXPECT_TRUE(client.error.empty());
    EXPECT_EQ(std::string(client.data.begin(), client.data.end()), "hello");
}

TEST_F(VexoWebClientTest, ADownloadReplacedBeforeItsAnswerLeavesNoMark) {
    VexoWebClient client;
    client.Download(server.Url("/hang"));
    // The first request must have reached the server before it is replaced, or there would be no
    // late answer to ignore.
    ASSERT_TRUE(StepUntil([&] { return server.Calls("/hang") == 1; }));
    client.Download(server.Url("/text"));
    ASSERT_TRUE(StepUntil([&] { return client.IsDone; }));
    // The held answer is let go after the second download is done, and the five steps give it time
    // to come in; it must not touch error or data.
    server.ReleaseHanging();
    for (int i = 0; i < 5; ++i)
        host->Step(0.016f);
    EXPECT_TRUE(client.error.empty());
    EXPECT_EQ(std::string(client.data.begin(), client.data.end()), "hello");
}

TEST_F(VexoWebClientTest, UploadKeepsTheAnswerAndAFailureStillSaysWhy) {
    VexoWebClient client;
    // Old bytes are put in so that the clean-up at the end of an upload can be seen. Dispose
    // clears error as well as data, so the reason for a failure has to outlast that clean-up.
    client.data = {1, 2, 3};
    client.UploadStringAsync(server.Url("/echo"), "POST", "score=12");
    ASSERT_TRUE(StepUntil([&] { return client.IsDone; }));
    EXPECT_EQ(client.Response, "score=12");
    EXPECT_TRUE(client.error.empty());
    EXPECT_TRUE(client.data.empty()); // disposed when it finished

    client.UploadStringAsync(server.Url("/text"), "POST", "x"); // the route takes no POST
    ASSERT_TRUE(StepUntil([&] { return client.IsDone; }));
    EXPECT_FALSE(client.error.empty());
    EXPECT_TRUE(client.Response.empty() || client.error.starts_with("HTTP"));

    // This method is refused inside the call: IsDone is set without a step, and the error names
    // the method.
    client.UploadStringAsync(server.Url("/echo"), "DELETE", "x");
    EXPECT_TRUE(client.IsDone);
    EXPECT_NE(client.error.find("DELETE"), std::string::npos);
}

TEST_F(VexoWebClientTest, DownloadStringDoesNothingAndDisposeClearsDataAndError) {
    VexoWebClient client;
    client.DownloadString(server.Url("/text"));
    for (int i = 0; i < 5; ++i)
        host->Step(0.016f);
    EXPECT_EQ(server.Calls("/text"), 0);
    EXPECT_FALSE(client.IsDone);
    client.data = {7};
    client.error = "old";
    client.Dispose();
    EXPECT_TRUE(client.data.empty());
    EXPECT_TRUE(client.error.empty());
}

TEST_F(VexoWebClientTest, AClientGoneBeforeItsAnswerIsNotCalled) {
    auto client = std::make_unique<VexoWebClient>();
    client->Download(server.Url("/slow"));
    ASSERT_TRUE(StepUntil([&] { return server.Calls("/slow") == 1; }));
    client.reset();
    // The steps go on until nothing is in flight, so that a request which outlives its client also
    // runs to its end here.
    ASSERT_TRUE(StepUntil([] { return Engine::WebRequests::InFlightCount() == 0; }));
}

} // namespace
