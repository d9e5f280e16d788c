#pragma once

// A plain-HTTP server on 127.0.0.1 for tests of the web layer, on a port the system picks.
// Routes: GET /text ("hello"), POST /echo (the body back, its content type in "x-got-type"),
// HEAD or GET /sized (a 12345-byte body), GET /hang (answers only when released or after 30 s),
// GET /missing (404), GET /collect (keeps each query string), GET /packed (a text, gzip-packed
// when the client accepts gzip, counted as "/packed:gzip"), GET /slow (kSlowBytes sent in
// pieces over about a quarter of a second), GET /bomb (a gzip answer that unpacks to more than
// 64 MiB). Every route counts its calls.

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace TestSupport {

class LoopbackServer {
public:
    static constexpr std::size_t kSlowBytes = 3u << 20;
    // The text /packed answers with.
    static std::string PackedText();
    static std::string Gzip(const std::string& bytes);

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const;
    int Calls(const std::string& path);
    // Lets every waiting /hang answer.
    void ReleaseHanging();
    // The query strings /collect was called with, in arrival order.
    std::vector<std::string> Collected();

private:
    void Count(const std::string& path);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::map<std::string, int> calls_;
    std::vector<std::string> collected_;
};

} // namespace TestSupport
