/*
 * Runs one web socket client connection on its own thread through libwebsockets. Connect checks
 * the address, creates the context and starts the thread; while that runs, only it touches the
 * socket handle. Send and Close leave their wish in Connection under its mutex and wake the
 * service loop, which comes back through OnEvent to write or close. What happens on the line
 * travels the other way as events that TakeEvents collects. The first End sets `over`, files the
 * ending event and lets the thread leave its loop.
 */
#include "Engine/platform/WebSocket.h"

#include <libwebsockets.h>

#include <atomic>
#include <charconv>
#include <cstring>
#include <deque>
#include <thread>
#include <utility>

namespace Engine {

struct WebSocket::Connection {
    // Set before the thread starts, read-only after.
    lws_context* context = nullptr;
    std::thread thread;

    // Service thread only.
    lws* wsi = nullptr;
    std::string incoming;

    std::atomic<bool> stopping{false};
    std::atomic<bool> open{false};
    std::atomic<bool> over{false};

    std::mutex mutex; // guards what follows
    std::deque<WebSocketEvent> outbox;
    bool closeRequested = false;
    std::vector<WebSocketEvent> events;
    // Bytes of message text waiting in `events`; Push adds to it and TakeEvents sets it back to 0.
    std::size_t unreadBytes = 0;

    void Push(WebSocketEvent event) {
        std::lock_guard<std::mutex> lock(mutex);
        if (event.kind == WebSocketEvent::Kind::Message) unreadBytes += event.text.size();
        events.push_back(std::move(event));
    }
    // Only the first call counts, so a failure followed by the library's own closed callback gives
    // one ending event. Push locks the mutex, so the caller may not hold it.
    void End(WebSocketEvent::Kind kind, std::string why) {
        if (over.exchange(true)) return;
        open = false;
        wsi = nullptr;
        Push({kind, std::move(why), false});
    }
};

namespace {

using Connection = WebSocket::Connection;

Connection* Of(lws* wsi) { return static_cast<Connection*>(lws_context_user(lws_get_context(wsi))); }

int Fail(Connection& c, lws* wsi, std::string why, lws_close_status status) {
    lws_close_reason(wsi, status, nullptr, 0);
    c.End(WebSocketEvent::Kind::Failed, std::move(why));
    return -1;
}

int OnEvent(lws* wsi, lws_callback_reasons reason, void*, void* in, std::size_t len) {
    Connection* c = Of(wsi);
    if (c == nullptr) return 0;
    switch (reason) {
    case LWS_CALLBACK_CLIENT_ESTABLISHED:
        c->wsi = wsi;
        c->open = true;
        c->Push({WebSocketEvent::Kind::Opened, {}, false});
        // Messages may have been queued before the connection stood; this asks for the callback
        // that sends them.
        lws_callback_on_writable(wsi);
        break;
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
        c->End(WebSocketEvent::Kind::Failed, in != nullptr ? std::string(static_cast<const char*>(in),
                                                                          strnlen(static_cast<const char*>(in), 256))
                                                            : std::string("could not connect"));
        break;
    case LWS_CALLBACK_CLIENT_RECEIVE: {
        if (c->incoming.size() + len > WebSocket::kMaxMessageBytes)
            return Fail(*c, wsi, "a message is larger than allowed", LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE);
        c->incoming.append(static_cast<const char*>(in), len);
        // A message can come in several frames and a frame in several pieces; it is whole only at
        // the last frame with 0 bytes of it left.
        if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) != 0) break;
        bool tooMuch = false;
        {
            // The lock ends before Fail and Push, which take it themselves. In between the total
            // can only shrink, as no other thread adds to it.
            std::lock_guard<std::mutex> lock(c->mutex);
            tooMuch = c->unreadBytes + c->incoming.size() > WebSocket::kMaxUnreadBytes;
        }
        if (tooMuch) return Fail(*c, wsi, "too many unread messages", LWS_CLOSE_STATUS_POLICY_VIOLATION);
        c->Push({WebSocketEvent::Kind::Message, std::exchange(c->incoming, {}), lws_frame_is_binary(wsi) != 0});
        break;
    }
    case LWS_CALLBACK_CLIENT_WRITEABLE: {
        WebSocketEvent next;
        bool have = false;
        bool more = false;
        bool close = false;
        {
            std::lock_guard<std::mutex> lock(c->mutex);
            // One message per callback, as libwebsockets expects one write each time. With two
            // messages queued and a close asked for, the first call writes one and asks to be
            // called again; the second writes the other, finds the outbox empty and closes.
            if (!c->outbox.empty()) {
                next = std::move(c->outbox.front());
                c->outbox.pop_front();
                have = true;
            }
            more = !c->outbox.empty();
            close = c->closeRequested && c->outbox.empty();
        }
        if (have) {
            // libwebsockets puts the frame header into the LWS_PRE bytes in front of the text, so
            // that room must belong to the buffer.
            std::vector<unsigned char> frame(LWS_PRE + next.text.size());
            std::memcpy(frame.data() + LWS_PRE, next.text.data(), next.text.size());
            const int written = lws_write(wsi, frame.data() + LWS_PRE, next.text.size(),
                                          next.binary ? LWS_WRITE_BINARY : LWS_WRITE_TEXT);
            if (written < static_cast<int>(next.text.size()))
                return Fail(*c, wsi, "a message could not be sent", LWS_CLOSE_STATUS_ABNORMAL_CLOSE);
        }
        if (close) {
            lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
            c->End(WebSocketEvent::Kind::Closed, "closed");
            return -1;
        }
        if (more) lws_callback_on_writable(wsi);
        break;
    }
    case LWS_CALLBACK_CLIENT_CLOSED:
        c->End(WebSocketEvent::Kind::Closed, "closed by the server");
        break;
    case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
        // The main thread queued a message or a close.
        if (c->wsi != nullptr && !c->over) lws_callback_on_writable(c->wsi);
        break;
    default:
        break;
    }
    return 0;
}

// The entry with the null name ends the list. The per-session size is 0 because OnEvent finds its
// state through the context.
const lws_protocols kProtocols[] = {
    {"quabb", &OnEvent, 0, 4096, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

struct Address {
    bool secure = false;
    std::string host;
    int port = 0;
    std::string path;
};

// Only ws and wss; the host may not be empty and the port, when given, is 1 to 65535.
bool Parse(const std::string& url, Address& out, std::string& why) {
    std::string_view rest(url);
    if (rest.starts_with("ws://")) {
        rest.remove_prefix(5);
        out.port = 80;
    } else if (rest.starts_with("wss://")) {
        rest.remove_prefix(6);
        out.secure = true;
        out.port = 443;
    } else {
        why = "only ws and wss addresses are allowed";
        return false;
    }
    const std::size_t slash = rest.find('/');
    // With `h:9000/a` after the scheme, this is `h:9000` and the path is `/a`. Without a slash it
    // is all that is left, and the path becomes `/`.
    std::string_view authority = rest.substr(0, slash);
    out.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (authority.find('@') != std::string_view::npos) {
        why = "an address may not carry a user name";
        return false;
    }
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']') == std::string_view::npos) {
        const std::string_view digits = authority.substr(colon + 1);
        int port = 0;
        const auto [end, result] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // The end check refuses `80a`, where from_chars reads 80 and stops; nothing after the
        // colon fails as well.
        if (result != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535) {
            why = "the port is not a number from 1 to 65535";
            return false;
        }
        out.port = port;
        authority = authority.substr(0, colon);
    }
    out.host = std::string(authority);
    // Host and path go into the text lines of the handshake, where a space or line end would split
    // them.
    if (out.host.empty() || out.host.find_first_of(" \r\n") != std::string::npos ||
        out.path.find_first_of(" \r\n") != std::string::npos) {
        why = "the address is not valid";
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<WebSocket> WebSocket::Connect(const std::string& url, std::string* error) {
    std::string why;
    Address address;
    if (!Parse(url, address, why)) {
        if (error != nullptr) *error = why;
        return nullptr;
    }
    static std::once_flag quiet;
    std::call_once(quiet, [] { lws_set_log_level(0, nullptr); });

    std::unique_ptr<WebSocket> socket(new WebSocket());
    socket->connection_ = std::make_unique<Connection>();
    Connection& c = *socket->connection_;

    lws_context_creation_info info{};
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = kProtocols;
    info.gid = -1;
    info.uid = -1;
    // This is the pointer Of reads back in OnEvent. Connection sits on the heap, so it stays valid
    // when the owning pointer moves.
    info.user = &c;
    info.options = LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
    c.context = lws_create_context(&info);
    if (c.context == nullptr) {
        if (error != nullptr) *error = "could not start the web socket";
        return nullptr;
    }
    lws_client_connect_info connect{};
    connect.context = c.context;
    connect.address = address.host.c_str();
    connect.port = address.port;
    connect.path = address.path.c_str();
    connect.host = address.host.c_str();
    connect.origin = address.host.c_str();
    connect.protocol = nullptr;
    // No subprotocol is offered to the server, so this name is what ties the connection to
    // OnEvent.
    connect.local_protocol_name = kProtocols[0].name;
    connect.ssl_connection = address.secure ? LCCSCF_USE_SSL : 0;
    connect.ietf_version_or_minus_one = -1;
    // From here on a failure reaches the caller as an event, and it still gets a socket.
    if (lws_client_connect_via_info(&connect) == nullptr) {
        // The failure may already be an event; make sure there is one.
        c.End(WebSocketEvent::Kind::Failed, "could not connect");
    }
    c.thread = std::thread([&c] {
        while (!c.stopping && !c.over) {
            if (lws_service(c.context, 0) < 0) break;
        }
        // A service loop that broke down still ends the connection with an event.
        if (!c.stopping) c.End(WebSocketEvent::Kind::Failed, "the web socket stopped");
    });
    return socket;
}

WebSocket::~WebSocket() {
    if (!connection_) return;
    Connection& c = *connection_;
    c.stopping = true;
    // Wakes lws_service so that the loop sees `stopping`. The context goes only after the join,
    // and Connection outlives it because callbacks can still come while it is destroyed.
    lws_cancel_service(c.context);
    if (c.thread.joinable()) c.thread.join();
    lws_context_destroy(c.context);
}

// True means queued, not sent: text given before the connection opens waits in the outbox, and
// destroying the socket drops what is still there.
bool WebSocket::Send(std::string text, bool binary) {
    Connection& c = *connection_;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        // Checked under the lock, so no message gets in behind a requested close.
        if (c.closeRequested || c.over) return false;
        c.outbox.push_back({WebSocketEvent::Kind::Message, std::move(text), binary});
    }
    lws_cancel_service(c.context);
    return true;
}

void WebSocket::Close() {
    Connection& c = *connection_;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        if (c.closeRequested || c.over) return;
        c.closeRequested = true;
    }
    // Not open yet: the close is sent once the connection stands.
    lws_cancel_service(c.context);
}

bool WebSocket::IsOpen() const { return connection_->open; }
bool WebSocket::IsOver() const { return connection_->over; }

std::vector<WebSocketEvent> WebSocket::TakeEvents() {
    Connection& c = *connection_;
    std::lock_guard<std::mutex> lock(c.mutex);
    // Reset under the same lock that empties the events, so the count matches what is waiting.
    c.unreadBytes = 0;
    return std::exchange(c.events, {});
}

} // namespace Engine
