#include "support/LoopbackServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace TestSupport {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    // A client that keeps its connection open must not hold the stop (and the test) for the
    // library's default five seconds.
    server_->set_keep_alive_timeout(1);
    server_->set_read_timeout(1, 0);
    server_->Get("/text", [this](const httplib::Request&, httplib::Response& res) {
        Count("/text");
        res.set_content("hello", "text/plain");
    });
    server_->Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
        Count("/echo");
        res.set_header("x-got-type", req.get_header_value("Content-Type"));
        res.set_content(req.body, "application/octet-stream");
    });
    server_->Get("/sized", [this](const httplib::Request&, httplib::Response& res) {
        Count("/sized");
        res.set_content(std::string(12345, 'x'), "application/octet-stream");
    });
    server_->Get("/missing", [this](const httplib::Request&, httplib::Response& res) {
        Count("/missing");
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server_->Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
        Count("/hang");
        std::unique_lock<std::mutex> lock(mutex_);
        released_.wait_for(lock, std::chrono::seconds(30), [this] { return release_; });
        res.set_content("late", "text/plain");
    });
    server_->Get("/collect", [this](const httplib::Request& req, httplib::Response& res) {
        Count("/collect");
        const std::size_t mark = req.target.find('?');
        {
            std::lock_guard<std::mutex> lock(mutex_);
            collected_.push_back(mark == std::string::npos ? std::string() : req.target.substr(mark + 1));
        }
        res.set_content("", "image/gif");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the loopback test server could not bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the listening loop has started would be missed and the join would hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    ReleaseHanging();
    server_->stop();
    thread_.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::Calls(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_[path];
}

void LoopbackServer::ReleaseHanging() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
}

std::vector<std::string> LoopbackServer::Collected() {
    std::lock_guard<std::mutex> lock(mutex_);
    return collected_;
}

void LoopbackServer::Count(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++calls_[path];
}

} // namespace TestSupport
