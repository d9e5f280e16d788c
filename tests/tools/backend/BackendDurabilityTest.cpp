// Writes under load, the service killed with SIGKILL mid-stream, restarted on the same
// database: every acknowledged write is there, nothing is half applied, the file is whole.
#include "Engine/json/JsonValue.h"
#include "support/RawConnection.h"
#include "support/TempFolder.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using TestSupport::RawConnection;
using Clock = std::chrono::steady_clock;

constexpr int kWriters = 8;
constexpr int kCycles = 3;

// Used by the child and by the parent's own check, so both open the same database with the same
// credentials.
Engine::Backend::ServiceSettings Settings(const std::string& path) {
    Engine::Backend::ServiceSettings settings;
    settings.databasePath = path;
    settings.apiKey = "key";
    settings.apiSecret = "secret";
    settings.networkSecrets["gamecenter"] = "n3t";
    return settings;
}

std::string Request(std::string_view operation, const std::string& body) {
    return RawConnection::BackendPost(operation, body, "key", "secret");
}

// Empty for any status but 200, which is how the callers tell a confirmed operation from a refused
// one.
std::optional<Engine::JsonValue> Body(const std::string& answer) {
    if (RawConnection::Status(answer) != 200) return std::nullopt;
    return Engine::JsonValue::Parse(RawConnection::Body(answer));
}

// The service in a child process; its port, or -1.
int StartChild(const std::string& database, pid_t& child) {
    // The child binds port 0, so the system picks the number and the pipe carries it back to the
    // parent.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return -1;
    child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // Built after the fork, so the parent does not hold this database connection while the
        // child serves.
        auto service = std::make_shared<Engine::Backend::BackendService>(Settings(database));
        // The child leaves with _exit, which skips the exit handlers it inherited from the test
        // process. Its end of the pipe closes with it, so the parent reads nothing and reports -1.
        if (!service->Open()) ::_exit(1);
        QuabbBackend::ServerSettings settings;
        settings.credentials = QuabbBackend::ApplicationCredentials{"key", "secret"};
        settings.accessLog = [](std::string_view) {};
        auto* server = new QuabbBackend::BackendServer(service, settings);
        if (!server->Start("127.0.0.1", 0)) ::_exit(1);
        const int port = server->Port();
        // Sent only once Start has succeeded, so a port in the parent's hands means the server is
        // up.
        [[maybe_unused]] const ssize_t put = ::write(pipeEnds[1], &port, sizeof port);
        // Killed long before; never outlives a stuck test by much.
        for (int i = 0; i < 600; ++i)
            std::this_thread::sleep_for(100ms);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    int port = -1;
    pollfd entry{pipeEnds[0], POLLIN, 0};
    // A failed fork, 20 seconds of silence and a short read all end as -1. A child that died early
    // also wakes the poll, and then the read comes up short.
    if (child < 0 || ::poll(&entry, 1, 20000) <= 0 || ::read(pipeEnds[0], &port, sizeof port) != sizeof port)
        port = -1;
    ::close(pipeEnds[0]);
    return port;
}

// One client's account and what it was told. During a cycle only its own thread touches it; the
// main thread does so before the start and after the join.
struct Writer {
    std::string gamerId;
    std::string secret;
    long acknowledged = -1; // the last value the service confirmed
    long sending = -1;      // the value last sent, which a kill may leave applied or not
    std::vector<std::pair<std::string, std::string>> logins; // network id, gamer id, confirmed
};

TEST(BackendDurability, NoAcknowledgedWriteIsLostToAKill) {
    TestSupport::TempFolder folder("quabb-durability");
    const std::string database = folder.Path() + "/backend.sqlite";
    std::vector<Writer> writers(kWriters);
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        pid_t child = -1;
        const int port = StartChild(database, child);
        ASSERT_GT(port, 0);
        // Accounts are made once. Later cycles reuse the stored ids and secrets, so they also
        // depend on these rows having survived the kills.
        if (cycle == 0) {
            for (int w = 0; w < kWriters; ++w) {
                RawConnection connection(port);
                connection.Send(Request("login", R"({"network":"gamecenter","network_id":"writer-)" +
                                                     std::to_string(w) + R"(","network_secret":"n3t"})"));
                const auto gamer = Body(connection.ReadAnswer());
                ASSERT_TRUE(gamer.has_value());
                writers[w].gamerId = gamer->Text("gamer_id");
                writers[w].secret = gamer->Text("gamer_secret");
            }
        }
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        for (int w = 0; w < kWriters; ++w) {
            threads.emplace_back([&, w] {
                Writer& writer = writers[w];
                auto connection = std::make_unique<RawConnection>(port);
                // Bounds a writer to 5 seconds a cycle, far beyond the kill.
                const auto until = Clock::now() + 5s;
                for (long i = writer.acknowledged + 1; !stop.load() && Clock::now() < until; ++i) {
                    // Every fifth operation signs a new player in: two rows in one transaction.
                    const bool login = i % 5 == 0;
                    // The cycle is part of the id because a number can come round again: if 4 was
                    // the last confirmed value and 5 a sign-in, the next cycle starts at 5 once
                    // more, and must sign in a new player.
                    const std::string networkId = "c" + std::to_string(cycle) + "-w" + std::to_string(w) + "-" +
                                                  std::to_string(i);
                    const std::string request =
                        login ? Request("login", R"({"network":"gamecenter","network_id":")" + networkId +
                                                     R"(","network_secret":"n3t"})")
                              : Request("gamer.value.set", R"({"gamer_id":")" + writer.gamerId +
                                                               R"(","gamer_secret":")" + writer.secret +
                                                               R"(","domain":"private","key":"counter","value":)" +
                                                               std::to_string(i) + "}");
                    // Noted before the send, so a kill at any point after it still finds the value
                    // on record as possibly applied.
                    if (!login) writer.sending = i;
                    // A failed send or an answer other than 200 ends this writer for the cycle
                    // without recording a confirmation.
                    if (!connection->Send(request)) return;
                    const std::string answer = connection->ReadAnswer(3000ms);
                    // The answer in hand still counts; only the next request needs a new
                    // connection.
                    if (RawConnection::Closing(answer))
                        connection = std::make_unique<RawConnection>(port);
                    const auto body = Body(answer);
                    if (!body) return;
                    if (login) {
                        writer.logins.emplace_back(networkId, body->Text("gamer_id"));
                    } else {
                        writer.acknowledged = i;
                    }
                }
            });
        }
        // Long enough for writes to be confirmed, short enough that the writers are still busy
        // when the kill comes.
        std::this_thread::sleep_for(300ms);
        // SIGKILL cannot be caught, so the service gets no chance to flush or close anything.
        const bool killed = ::kill(child, SIGKILL) == 0;
        int status = 0;
        // Waiting for the child makes sure its file locks are gone before the database is opened
        // below.
        const bool reaped = killed && ::waitpid(child, &status, 0) == child;
        stop = true;
        for (std::thread& thread : threads)
            thread.join();
        // Checked only after the joins: a failed ASSERT returns at once, and destroying a thread
        // that is still joinable ends the program.
        ASSERT_TRUE(reaped);

        // The file is whole.
        sqlite3* db = nullptr;
        // Without the create flag a missing file is an error and not a new, empty database. Write
        // access lets SQLite recover from the journal a kill leaves behind.
        ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
        // The check yields a single row reading "ok" when it finds nothing wrong.
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close(db);

        // Through the service: each writer's value is the last acknowledged or the one in flight,
        // and each acknowledged sign-in still leads to its player.
        Engine::Backend::BackendService service(Settings(database));
        ASSERT_TRUE(service.Open());
        long acknowledgedWrites = 0;
        for (Writer& writer : writers) {
            // Adds one for each writer with a confirmed value, so the sum runs from 0 to 8 and
            // counts writers, not writes.
            acknowledgedWrites += writer.acknowledged >= 0;
            Engine::JsonValue args = Engine::JsonValue::MakeObject();
            args.Set("gamer_id", writer.gamerId);
            args.Set("gamer_secret", writer.secret);
            args.Set("domain", "private");
            args.Set("key", "counter");
            const auto reply = service.Handle("gamer.value.get", args, "key", "secret");
            // Nothing was confirmed to this writer, so no value can be demanded. Its sign-ins stay
            // listed for a later cycle.
            if (writer.acknowledged < 0) continue;
            ASSERT_TRUE(reply.Ok()) << reply.body.Dump();
            const std::int64_t stored = reply.body.Integer("value", -1);
            // With 4 confirmed, 5 is a sign-in and 6 may be in flight at the kill: the store must
            // then hold 4 or 6.
            EXPECT_TRUE(stored == writer.acknowledged || stored == writer.sending)
                << "acknowledged " << writer.acknowledged << ", stored " << reply.body.Dump();
            // The next cycle goes on after whatever is stored now.
            writer.acknowledged = std::max<long>(writer.acknowledged, static_cast<long>(stored));
            // Signing in with a known network id must return the same player; a different id would
            // mean the first sign-in was lost.
            for (const auto& [networkId, gamerId] : writer.logins) {
                Engine::JsonValue login = Engine::JsonValue::MakeObject();
                login.Set("network", "gamecenter");
                login.Set("network_id", networkId);
                login.Set("network_secret", "n3t");
                const auto again = service.Handle("login", login, "key", "secret");
                ASSERT_TRUE(again.Ok());
                EXPECT_EQ(again.body.Text("gamer_id"), gamerId) << networkId;
            }
            // Checked once, so the next cycle collects only its own sign-ins.
            writer.logins.clear();
        }
        EXPECT_GT(acknowledgedWrites, 0) << "no write was acknowledged before the kill";
    }
}

} // namespace
