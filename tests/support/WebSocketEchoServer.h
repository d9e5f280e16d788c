#pragma once

// A web-socket server on 127.0.0.1 for tests, on a port the system picks: every message comes
// back as it was sent (text as text, binary as binary); the text "bye" makes it close the
// connection instead.

#include <atomic>
#include <deque>
#include <utility>
#include <map>
#include <string>
#include <thread>

struct lws;
struct lws_context;

namespace TestSupport {

class WebSocketEchoServer {
public:
    WebSocketEchoServer();
    ~WebSocketEchoServer();
    WebSocketEchoServer(const WebSocketEchoServer&) = delete;
    WebSocketEchoServer& operator=(const WebSocketEchoServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/") const;
    int Connections() const { return connections_; }
    int Messages() const { return messages_; }

    // The service thread's record of one connection.
    struct Session {
        std::string incoming;
        std::deque<std::pair<std::string, bool>> outbox; // message, binary
        bool closing = false;
    };
    std::map<lws*, Session>& Sessions() { return sessions_; }
    void CountConnection() { ++connections_; }
    void CountMessage() { ++messages_; }

private:
    lws_context* context_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> messages_{0};
    int port_ = 0;
    std::map<lws*, Session> sessions_; // service thread only
};

} // namespace TestSupport
