#include "tools/backend/BackendServer.h"

#include <httplib.h>

#include <chrono>

namespace QuabbBackend {

using Engine::JsonValue;
using Engine::Backend::ErrorReply;
using Engine::Backend::ServiceReply;

BackendServer::BackendServer(std::shared_ptr<Engine::Backend::BackendService> service)
    : service_(std::move(service)), server_(std::make_unique<httplib::Server>()) {
    server_->set_payload_max_length(kMaxBodyBytes);
    // One request per connection: an idle kept-alive connection would hold one of the few
    // worker threads while other clients wait.
    server_->set_keep_alive_max_count(1);
    server_->Post(R"(/v1/([a-z.]+))", [this](const httplib::Request& request, httplib::Response& response) {
        ServiceReply reply;
        std::optional<JsonValue> args = JsonValue::Parse(request.body);
        if (!args) {
            reply = ErrorReply(400, "BadRequest", "the body is not JSON");
        } else {
            reply = service_->Handle(request.matches[1].str(), *args, request.get_header_value("X-Api-Key"),
                                     request.get_header_value("X-Api-Secret"));
        }
        response.status = reply.status;
        response.set_header("Cache-Control", "no-store");
        response.set_content(reply.body.Dump(), "application/json");
    });
}

BackendServer::~BackendServer() { Stop(); }

bool BackendServer::Start(const std::string& bindAddress, int port) {
    bind_ = bindAddress;
    port_ = port == 0 ? server_->bind_to_any_port(bindAddress)
                      : (server_->bind_to_port(bindAddress, port) ? port : -1);
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the listening loop has started would be missed and the join would hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->is_running();
}

bool BackendServer::Run(const std::string& bindAddress, int port) {
    bind_ = bindAddress;
    port_ = port;
    return server_->listen(bindAddress, port);
}

void BackendServer::Stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string BackendServer::Address() const { return "http://" + bind_ + ":" + std::to_string(port_); }

} // namespace QuabbBackend
