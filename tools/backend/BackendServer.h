#pragma once

#include "Engine/services/backend/BackendService.h"

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace QuabbBackend {

// The back end as an HTTP service: POST /v1/<operation> with a JSON body, answered with the
// service's status and JSON. Binds to 127.0.0.1 unless told otherwise.
class BackendServer {
public:
    static constexpr std::size_t kMaxBodyBytes = 2u << 20;

    explicit BackendServer(std::shared_ptr<Engine::Backend::BackendService> service);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds (port 0: one the system picks) and serves on a thread of its own; false when the
    // address cannot be bound.
    bool Start(const std::string& bindAddress = "127.0.0.1", int port = 0);
    // Serves on the calling thread until Stop (the executable's way).
    bool Run(const std::string& bindAddress, int port);
    void Stop();
    int Port() const { return port_; }
    std::string Address() const;

private:
    std::shared_ptr<Engine::Backend::BackendService> service_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string bind_;
    int port_ = 0;
};

} // namespace QuabbBackend
