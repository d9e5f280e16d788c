#pragma once

#include "Engine/services/backend/BackendService.h"
#include "tools/backend/JsonShape.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace QuabbBackend {

class HttpCore;

// The application credentials every request carries in X-Api-Key and X-Api-Secret.
struct ApplicationCredentials {
    std::string apiKey;
    std::string apiSecret;
};

// How much any one client can take of the service. Connections are served by a fixed set of
// workers, each address by a bounded share of them; open connections are bounded in total and
// per client address, and a connection past either bound is answered 503 at once.
struct ServerSettings {
    // When set, a request without them is refused before its body is read.
    std::optional<ApplicationCredentials> credentials;
    std::size_t workers = 128;
    std::size_t maxConnections = 1024;
    // Open (served or waiting) from one address: enough for a client's parallel calls and for
    // players behind one shared address.
    std::size_t maxConnectionsPerAddress = 128;
    // Served at once for one address, well below the workers, so no one address (slow clients
    // included) can hold them all; its other connections wait their turn.
    std::size_t maxWorkersPerAddress = 16;
    int listenBacklog = 512;
    // Headers and body of one request must arrive within this.
    std::chrono::milliseconds requestDeadline{10000};
    // A kept-alive connection waits this long for its next request, and not at all while
    // another connection waits for a worker.
    std::chrono::milliseconds idleKeepAlive{2000};
    std::size_t keepAliveRequests = 100;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxHeaderLines = 64;
    JsonShapeLimits bodyShape;
    // One line per request (client, method, path, status, milliseconds); standard output when
    // empty. Never bodies or headers.
    std::function<void(std::string_view)> accessLog;
};

// The back end as an HTTP service: POST /v1/<operation> with a JSON body, answered with the
// service's status and JSON. Binds to 127.0.0.1 unless told otherwise. The library parses and
// answers requests; the listening socket, the accepting and the workers are ours, so every
// bound above holds whatever the library's own defaults are.
class BackendServer {
public:
    static constexpr std::size_t kMaxBodyBytes = 2u << 20;

    explicit BackendServer(std::shared_ptr<Engine::Backend::BackendService> service, ServerSettings settings = {});
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds (port 0: one the system picks) and serves on threads of its own; false when the
    // address cannot be bound.
    bool Start(const std::string& bindAddress = "127.0.0.1", int port = 0);
    // Serves until RequestStop or Stop (the executable's way).
    bool Run(const std::string& bindAddress, int port);
    // Safe from a signal handler: only wakes the accepting thread.
    void RequestStop();
    void Stop();
    int Port() const { return port_; }
    std::string Address() const;

private:
    struct Pending {
        int socket;
        std::string peer;
        int peerPort;
    };
    void AcceptLoop();
    void WorkerLoop();
    // The first waiting connection whose address is below its share of workers.
    std::deque<Pending>::iterator NextServable();
    // True when a request was refused with its rest unread.
    bool Serve(const Pending& connection);
    void Linger(int socket);
    void TurnAway(int socket, const std::string& peer);
    void Release(const std::string& peer);
    void WriteAccess(std::string_view line);

    std::shared_ptr<Engine::Backend::BackendService> service_;
    ServerSettings settings_;
    std::unique_ptr<HttpCore> core_;
    int listen_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Pending> queue_;
    std::size_t open_ = 0;
    struct Peer {
        std::size_t open = 0;
        std::size_t serving = 0;
    };
    std::map<std::string, Peer, std::less<>> perAddress_;
    std::mutex logMutex_;
    std::string bind_;
    int port_ = 0;
};

} // namespace QuabbBackend
