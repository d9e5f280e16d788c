#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {

// What happened on a web socket, in the order it happened.
struct WebSocketEvent {
    enum class Kind { Opened, Message, Closed, Failed };
    Kind kind = Kind::Opened;
    // The message; for Closed and Failed, why.
    std::string text;
    bool binary = false;
};

// One web-socket connection over libwebsockets, served on a thread of its own. Only ws and wss
// addresses are taken; wss checks the server's certificate. Messages go out in the order they
// were sent; incoming messages wait for the main thread's `TakeEvents`. A message above
// kMaxMessageBytes, or more than kMaxUnreadBytes waiting, fails the connection instead of
// growing without bound.
class WebSocket {
public:
    static constexpr std::size_t kMaxMessageBytes = 16u << 20;
    static constexpr std::size_t kMaxUnreadBytes = 64u << 20;

    // Starts connecting to "ws://host[:port]/path" or "wss://...". A refused address gives null
    // and says why in `error`.
    static std::unique_ptr<WebSocket> Connect(const std::string& url, std::string* error = nullptr);
    // Closes the connection and waits for its thread.
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Queues a message; false once the connection is closing or over.
    bool Send(std::string text, bool binary = false);
    // Sends what is queued, then closes normally. A Closed event follows.
    void Close();
    bool IsOpen() const;
    bool IsOver() const;
    // Main thread: the events since the last call.
    std::vector<WebSocketEvent> TakeEvents();

    struct Connection; // the service thread's side

private:
    WebSocket() = default;
    std::unique_ptr<Connection> connection_;
};

} // namespace Engine
