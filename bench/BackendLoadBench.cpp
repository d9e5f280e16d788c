// The HTTP back end under load on the loopback: N clients, each signed in as its own player,
// send a mix of value reads and writes over kept-alive connections (reconnecting when the
// service closes one). Each run is bounded in requests and in time; it reports requests per
// second and the 99th percentile latency, and fails on any answer but 200.
#include "Engine/json/JsonValue.h"
#include "support/RawConnection.h"
#include "support/TempFolder.h"
#include "tools/backend/BackendServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using TestSupport::RawConnection;

constexpr std::size_t kRequestsPerRun = 20000;
constexpr auto kTimePerRun = std::chrono::seconds(4);

// Signs every request with the same pair of credentials that BM_BackendHttpLoad puts into the
// service and server settings; the two places have to change together.
std::string Request(std::string_view operation, const std::string& body) {
    return RawConnection::BackendPost(operation, body, "key", "secret");
}

struct Client {
    int port;
    std::string from;
    // Null until the first request, and again after a connection has been dropped; Ask opens one
    // when it finds none.
    std::unique_ptr<RawConnection> connection;

    // One answer, over a fresh connection when the kept one was closed.
    std::string Ask(const std::string& request) {
        // Two attempts, because a kept connection may turn out to be closed only when it is used.
        // The second attempt then starts on a new one. A request can therefore be sent twice, and
        // two failures give an empty string.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!connection) connection = std::make_unique<RawConnection>(port, from.c_str());
            if (connection->Send(request)) {
                std::string answer = connection->ReadAnswer(std::chrono::milliseconds(15000));
                // An answer that announces the close is still returned; only the connection goes,
                // so that the next call opens another.
                if (RawConnection::Closing(answer)) connection.reset();
                if (!answer.empty()) return answer;
            }
            connection.reset();
        }
        return {};
    }
};

void BM_BackendHttpLoad(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    // Declared first and so destroyed last: the database lies in this folder, and the server and
    // the service are gone before it.
    TestSupport::TempFolder folder("quabb-load");
    Engine::Backend::ServiceSettings serviceSettings;
    serviceSettings.databasePath = folder.Path() + "/backend.sqlite";
    serviceSettings.apiKey = "key";
    serviceSettings.apiSecret = "secret";
    serviceSettings.networkSecrets["gamecenter"] = "n3t";
    auto service = std::make_shared<Engine::Backend::BackendService>(serviceSettings);
    if (!service->Open()) return state.SkipWithError("the database did not open");
    QuabbBackend::ServerSettings settings;
    settings.credentials = QuabbBackend::ApplicationCredentials{"key", "secret"};
    settings.accessLog = [](std::string_view) {};
    QuabbBackend::BackendServer server(service, settings);
    // Port 0 lets the system pick a free port, which the clients then read from server.Port().
    if (!server.Start("127.0.0.1", 0)) return state.SkipWithError("the service did not start");

    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::atomic<std::size_t> failures{0};
    // Shared by all clients and not refilled between rounds, as the latencies are not cleared
    // either. The benchmark therefore depends on the single iteration set at its registration.
    std::atomic<std::size_t> budget{kRequestsPerRun};
    double seconds = 0;
    for (auto _ : state) {
        // Taken before the threads start, so the time behind requests_per_s includes starting them
        // and signing in, though sign-ins are not counted as requests.
        const auto start = Clock::now();
        const auto until = start + kTimePerRun;
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            // The client number is copied because the loop goes on changing it. The rest is held
            // by reference, which the join below makes valid.
            threads.emplace_back([&, c] {
                // Spread over loopback addresses, as many players would come from many.
                Client client{server.Port(), "127.0.1." + std::to_string(1 + c % 64), nullptr};
                const std::string player = "load-" + std::to_string(c);
                const std::optional<Engine::JsonValue> gamer = Engine::JsonValue::Parse(RawConnection::Body(client.Ask(Request(
                    "login", R"({"network":"gamecenter","network_id":")" + player + R"(","network_secret":"n3t"})"))));
                if (!gamer || gamer->Text("gamer_id").empty()) {
                    ++failures;
                    return;
                }
                // The members common to both operations, without braces: a read only wraps them, a
                // write first appends its value.
                const std::string who = R"("gamer_id":")" + gamer->Text("gamer_id") + R"(","gamer_secret":")" +
                                        gamer->Text("gamer_secret") + R"(","domain":"private","key":"progress")";
                // Each thread appends to its own inner vector, and the outer one keeps its size,
                // so no lock is needed.
                std::vector<double>& mine = latencies[static_cast<std::size_t>(c)];
                for (std::size_t i = 0; Clock::now() < until; ++i) {
                    std::size_t left = budget.load();
                    // Takes one request from the shared budget. A failed exchange reloads left, so
                    // the loop ends either with a request taken and left still above zero, or with
                    // left at 0 and nothing to take.
                    while (left > 0 && !budget.compare_exchange_weak(left, left - 1)) {
                    }
                    if (left == 0) break;
                    // One write to three reads, starting with a write at i = 0, so that the
                    // player's key has been set before it is first read.
                    const std::string request = i % 4 == 0
                                                    ? Request("gamer.value.set", "{" + who + R"(,"value":)" +
                                                                                     std::to_string(i) + "}")
                                                    : Request("gamer.value.get", "{" + who + "}");
                    const auto sent = Clock::now();
                    const std::string answer = client.Ask(request);
                    mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                    if (RawConnection::Status(answer) != 200) ++failures;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    server.Stop();
    std::vector<double> all;
    for (const auto& mine : latencies)
        all.insert(all.end(), mine.begin(), mine.end());
    if (all.empty() || failures.load() > 0) return state.SkipWithError("requests failed");
    std::sort(all.begin(), all.end());
    state.counters["requests"] = static_cast<double>(all.size());
    state.counters["requests_per_s"] = static_cast<double>(all.size()) / seconds;
    // With 20000 latencies the index is 19800, leaving 199 slower ones behind it. The cap at the
    // last index keeps it in range for every count, and the empty case has already returned.
    state.counters["p99_ms"] = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    state.counters["max_ms"] = all.back();
}
// Real time is used because the requests run on other threads, whose work the main thread's CPU
// time would not show.
BENCHMARK(BM_BackendHttpLoad)->Arg(1)->Arg(8)->Arg(64)->Arg(256)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
