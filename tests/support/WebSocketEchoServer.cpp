/*
 * Runs a libwebsockets server on its own thread and sends each whole message back to its sender.
 * The constructor creates the context, binds a port and only then starts the thread; from there on
 * the callback does the work, finding the server object through the context's user pointer. A
 * received message moves from the session's incoming text to its outbox, and leaves when the
 * library reports the socket writable.
 */
#include "support/WebSocketEchoServer.h"

#include <libwebsockets.h>

#include <cstring>
#include <deque>
#include <stdexcept>
#include <vector>

namespace TestSupport {

namespace {

int OnEvent(lws* wsi, lws_callback_reasons reason, void*, void* in, std::size_t len) {
    auto* server = static_cast<WebSocketEchoServer*>(lws_context_user(lws_get_context(wsi)));
    if (server == nullptr) return 0;
    auto& sessions = server->Sessions();
    switch (reason) {
    case LWS_CALLBACK_ESTABLISHED:
        sessions[wsi] = {};
        server->CountConnection();
        break;
    case LWS_CALLBACK_RECEIVE: {
        auto& session = sessions[wsi];
        session.incoming.append(static_cast<const char*>(in), len);
        // A message may arrive in several pieces, so it counts as whole only at the final fragment
        // with nothing left of it to read.
        if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) != 0) break;
        server->CountMessage();
        const bool binary = lws_frame_is_binary(wsi) != 0;
        std::string message = std::move(session.incoming);
        session.incoming.clear();
        // Messages queued earlier still go out, because the close waits for an empty outbox.
        if (!binary && message == "bye")
            session.closing = true;
        else
            session.outbox.emplace_back(std::move(message), binary);
        lws_callback_on_writable(wsi);
        break;
    }
    case LWS_CALLBACK_SERVER_WRITEABLE: {
        auto& session = sessions[wsi];
        if (!session.outbox.empty()) {
            auto [text, binary] = std::move(session.outbox.front());
            session.outbox.pop_front();
            // The library writes the frame header into the LWS_PRE bytes ahead of the payload, so
            // they must be allocated.
            std::vector<unsigned char> frame(LWS_PRE + text.size());
            std::memcpy(frame.data() + LWS_PRE, text.data(), text.size());
            if (lws_write(wsi, frame.data() + LWS_PRE, text.size(), binary ? LWS_WRITE_BINARY : LWS_WRITE_TEXT) <
                static_cast<int>(text.size()))
                return -1;
        }
        // One message is written per callback, so another callback is requested while more are
        // waiting.
        if (!session.outbox.empty()) {
            lws_callback_on_writable(wsi);
        } else if (session.closing) {
            lws_close_reason(wsi, LWS_CLOSE_STATUS_GOINGAWAY, nullptr, 0);
            return -1;
        }
        break;
    }
    case LWS_CALLBACK_CLOSED:
        sessions.erase(wsi);
        break;
    default:
        break;
    }
    return 0;
}

const lws_protocols kProtocols[] = {
    {"echo", &OnEvent, 0, 4096, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

} // namespace

WebSocketEchoServer::WebSocketEchoServer() {
    lws_set_log_level(0, nullptr);
    lws_context_creation_info info{};
    info.options = LWS_SERVER_OPTION_EXPLICIT_VHOSTS;
    info.gid = -1;
    info.uid = -1;
    info.user = this;
    context_ = lws_create_context(&info);
    if (context_ == nullptr) throw std::runtime_error("the web-socket test server could not start");
    lws_context_creation_info vhost{};
    vhost.port = 0;
    vhost.iface = "127.0.0.1";
    vhost.protocols = kProtocols;
    vhost.gid = -1;
    vhost.uid = -1;
    lws_vhost* made = lws_create_vhost(context_, &vhost);
    if (made == nullptr) {
        // The destructor does not run when the constructor throws, so the context is released
        // here.
        lws_context_destroy(context_);
        throw std::runtime_error("the web-socket test server could not bind");
    }
    port_ = lws_get_vhost_listen_port(made);
    // Started last, since the thread uses the context and other threads read the port without a
    // lock.
    thread_ = std::thread([this] {
        while (!stopping_) {
            if (lws_service(context_, 0) < 0) break;
        }
    });
}

WebSocketEchoServer::~WebSocketEchoServer() {
    // The flag is set before the wake-up so the loop sees it, and the context is destroyed only
    // after the join.
    stopping_ = true;
    lws_cancel_service(context_);
    thread_.join();
    lws_context_destroy(context_);
}

std::string WebSocketEchoServer::Url(const std::string& path) const {
    return "ws://127.0.0.1:" + std::to_string(port_) + path;
}

} // namespace TestSupport
