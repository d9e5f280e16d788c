/*
 * Drives a real server over raw loopback sockets, so that malformed, partial and slow requests can
 * be sent byte for byte. The fixture opens a service on a fresh database and prepares small
 * limits; a test may change these before it calls Start, which hands them to the server. Requests
 * then go out either through a one-shot helper or over connections the test holds open, and the
 * checks look at the status, the text of the answer, the access log and whether the connection
 * gets closed. Client addresses matter, because several limits are counted per address.
 */
#include "support/RawConnection.h"
#include "support/TempFolder.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::RawConnection;
using namespace std::chrono_literals;

// Taken from the server, so the cases at and just past the limit follow it when it changes.
constexpr std::size_t kCap = QuabbBackend::BackendServer::kMaxBodyBytes;

class BackendServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Backend::ServiceSettings serviceSettings;
        serviceSettings.databasePath = folder.Path() + "/backend.sqlite";
        serviceSettings.apiKey = "key";
        serviceSettings.apiSecret = "app-secret-value";
        service = std::make_shared<Engine::Backend::BackendService>(serviceSettings);
        ASSERT_TRUE(service->Open());
        // Must agree with the service settings above, since a request carries one pair of
        // credentials for both.
        settings.credentials = QuabbBackend::ApplicationCredentials{"key", "app-secret-value"};
        // Four workers with at most three per address leave one that a single address cannot take.
        // Five connections per address allow two more to be open beyond the three being served.
        settings.workers = 4;
        settings.maxWorkersPerAddress = 3;
        settings.maxConnectionsPerAddress = 5;
        // Tests wait for these two limits to pass, so raising them lengthens the run.
        settings.requestDeadline = 1500ms;
        settings.idleKeepAlive = 300ms;
        // Called from the server's side while the test may be reading, hence the lock here and in
        // Log. The line is copied because a string_view does not own its text.
        settings.accessLog = [this](std::string_view line) {
            std::lock_guard<std::mutex> lock(logMutex);
            logLines.emplace_back(line);
        };
    }
    // The server is built here and not in SetUp, so a test can still adjust the settings first.
    void Start() {
        server = std::make_unique<QuabbBackend::BackendServer>(service, settings);
        ASSERT_TRUE(server->Start("127.0.0.1", 0));
    }
    // The log callback uses logMutex and logLines, which are declared after the server and so
    // destroyed before it; the stop comes while they still exist. A test that never called Start
    // has no server to stop.
    void TearDown() override {
        if (server) server->Stop();
    }

    // Ends without the blank line: the caller's extra text must supply the remaining headers, the
    // blank line and whatever body is wanted.
    static std::string Head(std::string_view operation, std::string_view extra) {
        return "POST /v1/" + std::string(operation) +
               " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Api-Key: key\r\nX-Api-Secret: app-secret-value\r\n"
               "Content-Type: application/json\r\n" +
               std::string(extra);
    }
    static std::string Post(std::string_view operation, std::string_view body) {
        return RawConnection::BackendPost(operation, body, "key", "app-secret-value");
    }
    // The second argument picks the client address, which is what the per-address limits count.
    std::string Ask(const std::string& request, const char* from = "127.0.0.1") {
        RawConnection connection(server->Port(), from);
        EXPECT_TRUE(connection.Connected());
        connection.Send(request);
        return connection.ReadAnswer();
    }
    // Returns a copy, so the caller can go through the lines without holding the lock.
    std::vector<std::string> Log() {
        std::lock_guard<std::mutex> lock(logMutex);
        return logLines;
    }

    TestSupport::TempFolder folder{"quabb-server"};
    std::shared_ptr<Engine::Backend::BackendService> service;
    QuabbBackend::ServerSettings settings;
    std::unique_ptr<QuabbBackend::BackendServer> server;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

TEST_F(BackendServerTest, AnswersOverOneKeptConnectionAndLogsEachRequestWithoutSecrets) {
    Start();
    RawConnection connection(server->Port());
    // All three go over one connection, so the second and third succeed only if the server kept it
    // open.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(connection.Send(Post("ping", R"({"note":"private-body-text"})")));
        const std::string answer = connection.ReadAnswer();
        EXPECT_EQ(RawConnection::Status(answer), 200) << answer;
        EXPECT_NE(answer.find("\"ok\":true"), std::string::npos) << answer;
    }
    // The line is written just after the answer went out.
    std::vector<std::string> lines = Log();
    // Polls for up to 2 seconds, 200 times 10 ms, and stops as soon as three lines are there.
    for (int i = 0; i < 200 && lines.size() < 3; ++i) {
        std::this_thread::sleep_for(10ms);
        lines = Log();
    }
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_NE(line.find("127.0.0.1 POST /v1/ping 200 "), std::string::npos) << line;
        EXPECT_NE(line.find(" ms"), std::string::npos) << line;
        // Neither the credentials nor the body sent above may show up in the log.
        EXPECT_EQ(line.find("app-secret-value"), std::string::npos) << line;
        EXPECT_EQ(line.find("private-body-text"), std::string::npos) << line;
    }
}

// Each of these is decided by the headers alone: only the headers are sent, so a server
// that waited for the body would answer at the deadline with another status.
struct HeadCase {
    const char* name;
    std::string head;
    int status;
};

TEST_F(BackendServerTest, RefusesFromTheHeadersBeforeReadingTheBody) {
    Start();
    // Declares 200 million bytes, none of which are sent.
    const std::string big = "Content-Length: 200000000\r\n\r\n";
    // Where a request breaks several rules, the status shows which check comes first. The unknown
    // path has no credentials and expects 404, so the path is settled before them; a huge length
    // without credentials expects 401 and not 413. The wrong secret differs only in the case of
    // its last letter, so the comparison has to be exact.
    const std::vector<HeadCase> cases = {
        {"no credentials, huge body",
         "POST /v1/ping HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + big, 401},
        {"no credentials, a body the cap allows",
         "POST /v1/ping HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(kCap) + "\r\n\r\n", 401},
        {"wrong secret",
         "POST /v1/ping HTTP/1.1\r\nHost: x\r\nX-Api-Key: key\r\nX-Api-Secret: app-secret-valuE\r\n" + big, 401},
        {"unauthenticated, waiting to continue",
         "POST /v1/ping HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n" + big, 401},
        {"declared over the cap", Head("ping", "Content-Length: " + std::to_string(kCap + 1) + "\r\n\r\n"), 413},
        {"gzip", Head("ping", "Content-Encoding: gzip\r\nContent-Length: 100\r\n\r\n"), 415},
        {"deflate, chunked", Head("ping", "Content-Encoding: deflate\r\nTransfer-Encoding: chunked\r\n\r\n"), 415},
        {"another transfer coding", Head("ping", "Transfer-Encoding: gzip, chunked\r\n\r\n"), 501},
        {"length and chunked", Head("ping", "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n"), 400},
        {"length not a number", Head("ping", "Content-Length: 5x\r\n\r\n"), 400},
        {"unknown path", "POST /elsewhere HTTP/1.1\r\nHost: x\r\n" + big, 404},
        {"not a post", "GET /v1/ping HTTP/1.1\r\nHost: x\r\n\r\n", 404},
    };
    for (const HeadCase& c : cases) {
        const std::string answer = Ask(c.head);
        EXPECT_EQ(RawConnection::Status(answer), c.status) << c.name << ": " << answer;
    }
}

TEST_F(BackendServerTest, ChunkedBodyPastTheCapIsRefusedAtOnce) {
    Start();
    RawConnection connection(server->Port());
    ASSERT_TRUE(connection.Send(Head("ping", "Transfer-Encoding: chunked\r\n\r\n")));
    // Just past the cap and no final chunk: only a server that counts the chunks answers now.
    const std::string piece(64 * 1024, ' ');
    // A chunk is announced by its size in hexadecimal: 65536 bytes give "10000" and a line break,
    // which with the closing NUL takes 8 of the 16 bytes.
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    // The bound includes the cap itself, so the total always ends above it, even when the cap is a
    // multiple of the piece. A failed send ends the loop early, because the server may already
    // have refused and closed.
    for (std::size_t sent = 0; sent <= kCap; sent += piece.size())
        if (!connection.Send(std::string(size) + piece + "\r\n")) break;
    const std::string answer = connection.ReadAnswer();
    EXPECT_EQ(RawConnection::Status(answer), 413) << answer;
}

TEST_F(BackendServerTest, ChunkedBodyUnderTheCapIsServed) {
    Start();
    // These 7 characters go out as chunks of 3 and 4. The cut falls inside the quoted name, so the
    // body parses only if the chunks are joined properly.
    const std::string body = R"({"a":1})";
    const std::string answer = Ask(Head("ping", "Transfer-Encoding: chunked\r\n\r\n") + "3\r\n" + body.substr(0, 3) +
                                   "\r\n4\r\n" + body.substr(3) + "\r\n0\r\n\r\n");
    EXPECT_EQ(RawConnection::Status(answer), 200) << answer;
}

TEST_F(BackendServerTest, CompressedBodyIsRefusedUnread) {
    Start();
    // A gzip stream that would inflate to far more than the cap; the service never inflates it.
    const std::string stream("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    RawConnection connection(server->Port());
    // The 10 bytes are padded with 4086 zeros, so the declared length is sent in full.
    connection.Send(Head("ping", "Content-Encoding: gzip\r\nContent-Length: 4096\r\n\r\n") + stream +
                    std::string(4096 - stream.size(), '\0'));
    const std::string answer = connection.ReadAnswer();
    EXPECT_EQ(RawConnection::Status(answer), 415) << answer;
    // On a connection kept open, the unread body would be taken for the start of the next request.
    EXPECT_TRUE(connection.ClosedWithin(3000ms));
}

struct BodyCase {
    const char* name;
    std::string body;
    // A part of the expected answer, which tells apart cases that share status 400.
    const char* message;
};

TEST_F(BackendServerTest, RefusesBodiesOfTheWrongShape) {
    Start();
    // Makes an array of 200000 empty arrays, only 600001 bytes long, so the number of elements is
    // what gets it refused. It has to stay under the body cap, or the answer would be 413.
    std::string empties = "[";
    for (int i = 0; i < 200000; ++i)
        empties += i == 0 ? "[]" : ",[]";
    empties += "]";
    // The explicit length of 8 keeps the NUL after the 7 visible characters; a plain literal would
    // stop before it.
    const std::vector<BodyCase> cases = {
        {"NUL after the value", std::string("{\"a\":1}\0", 8), "bytes after the JSON"},
        {"text after the value", R"({"a":1} {"b":2})", "bytes after the JSON"},
        {"nested too deeply", std::string(600, '[') + std::string(600, ']'), "nested too deeply"},
        {"tiny elements", empties, "too many elements"},
        {"not JSON", "{\"a\":", "not JSON"},
    };
    for (const BodyCase& c : cases) {
        const std::string answer = Ask(Post("ping", c.body));
        EXPECT_EQ(RawConnection::Status(answer), 400) << c.name << ": " << answer;
        EXPECT_NE(answer.find(c.message), std::string::npos) << c.name << ": " << answer;
    }
}

TEST_F(BackendServerTest, RefusesAnOversizedHeaderBlock) {
    Start();
    std::string many;
    for (int i = 0; i < 400; ++i)
        many += "X-Filler-" + std::to_string(i) + ": x\r\n";
    // The two limits are tried apart: 400 filler lines come to only 6690 bytes, while three values
    // of 7000 bytes pass 21000 bytes in three lines.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"too many lines", Head("ping", many + "Content-Length: 2\r\n\r\n{}")},
        {"too many bytes", Head("ping", "X-Long: " + std::string(7000, 'y') + "\r\nX-Long2: " +
                                            std::string(7000, 'y') + "\r\nX-Long3: " + std::string(7000, 'y') +
                                            "\r\nContent-Length: 2\r\n\r\n{}")},
    };
    for (const auto& [name, request] : cases) {
        // The connection is held here because the test goes on to check that it gets closed.
        RawConnection connection(server->Port());
        connection.Send(request);
        const std::string answer = connection.ReadAnswer();
        EXPECT_EQ(RawConnection::Status(answer), 431) << name << ": " << answer;
        EXPECT_TRUE(connection.ClosedWithin(3000ms)) << name;
    }
}

TEST_F(BackendServerTest, SlowClientsHoldOnlyTheirOwnShare) {
    Start();
    // Three connections from one address dribble a request a byte at a time: they take that
    // address's share, three of the four workers, until the deadline.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 3; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server->Port()));
        ASSERT_TRUE(slow.back()->Send("P"));
    }
    std::atomic<bool> done{false};
    std::thread dribble([&] {
        // 40 bytes at one per 100 ms take about 4 seconds, well past the 1500 ms deadline. The
        // blank line that ends the headers is left out, so the request never becomes complete.
        const std::string rest = "OST /v1/ping HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        for (std::size_t i = 0; i < rest.size() && !done.load(); ++i) {
            for (auto& connection : slow)
                connection->Send(rest.substr(i, 1));
            std::this_thread::sleep_for(100ms);
        }
    });
    // Gives the three slow connections time to take their workers before the next one arrives.
    std::this_thread::sleep_for(100ms);
    // A fourth from the same address waits for its address's share; with a fifth open, a sixth
    // is turned away at once.
    RawConnection waiting(server->Port());
    ASSERT_TRUE(waiting.Send(Post("ping", "{}")));
    RawConnection fifth(server->Port());
    // The fifth sends nothing and still counts as open; the pause lets the server take it in
    // before the sixth tries.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(RawConnection::Status(Ask(Post("ping", "{}"))), 503);
    // Another client is answered while the slow ones still dribble.
    for (int i = 0; i < 5; ++i) {
        // Another address can use the worker that the first one may not take. The 1000 ms wait is
        // shorter than the deadline that would free a slow worker.
        RawConnection normal(server->Port(), "127.0.0.2");
        normal.Send(Post("ping", "{}"));
        const std::string answer = normal.ReadAnswer(1000ms);
        EXPECT_EQ(RawConnection::Status(answer), 200) << answer;
    }
    // The waiting one is served once the deadline has cut a slow one.
    EXPECT_EQ(RawConnection::Status(waiting.ReadAnswer(settings.requestDeadline + 2000ms)), 200);
    // The deadline ends each slow request.
    for (auto& connection : slow)
        EXPECT_TRUE(connection->ClosedWithin(settings.requestDeadline + 2000ms));
    // Ends the dribbling early if bytes remain; the join must come before the connections and the
    // flag go out of scope.
    done = true;
    dribble.join();
}

TEST_F(BackendServerTest, BoundsIdleAndTotalConnections) {
    // Changed before Start, which is when the server receives its settings. The per-address limit
    // lies above the total, so only the total of two can cause the refusal below.
    settings.maxConnections = 2;
    settings.maxConnectionsPerAddress = 8;
    Start();
    RawConnection idle(server->Port());
    ASSERT_TRUE(idle.Send(Post("ping", "{}")));
    EXPECT_EQ(RawConnection::Status(idle.ReadAnswer()), 200);
    // Sends nothing: being open is enough to fill the second place.
    RawConnection second(server->Port(), "127.0.0.3");
    // Must stay under the 300 ms idle limit, or the first connection would be closed and leave
    // room for the third.
    std::this_thread::sleep_for(100ms);
    // Two are open: a third is turned away whatever its address.
    EXPECT_EQ(RawConnection::Status(Ask(Post("ping", "{}"), "127.0.0.4")), 503);
    // The kept-alive one is closed once idle.
    EXPECT_TRUE(idle.ClosedWithin(settings.idleKeepAlive + 2000ms));
}

} // namespace
