/*
 * Keeps one socket and turns its queued events into callbacks. Connect replaces the current
 * socket, and Update pumps once a frame, so OnOpen, OnMessage and OnClose fire from the pump and
 * not from inside Connect or Send. The socket and the last error are shared by all of these steps.
 */
#include "ExternalShared/services/network/WebSocketBehaviour.h"

#include "ExternalShared/runtime/routines/CoroutineHandler.h"

std::string WebSocketBehaviour::AddressOf(const WebSocketEntry& entry) {
    if (!entry.IsValid()) return {};
    const std::string& url = *entry.URL;
    const std::size_t scheme = url.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t pathStart = url.find('/', hostStart);
    const std::string authority = url.substr(hostStart, pathStart - hostStart);
    // An address that already names its port keeps it.
    if (authority.find(':') != std::string::npos) return url;
    std::string out = url.substr(0, pathStart == std::string::npos ? url.size() : pathStart) + ":" + *entry.Port;
    if (pathStart != std::string::npos) out += url.substr(pathStart);
    return out;
}

bool WebSocketBehaviour::Connect(const WebSocketEntry& entry) {
    if (!entry.IsValid()) {
        lastError_ = "the web-socket entry has no address or no port";
        return false;
    }
    return Connect(AddressOf(entry));
}

bool WebSocketBehaviour::Connect(const std::string& url) {
    // Events the old socket still holds are dropped with it, because the pump reads only the
    // current one.
    Close();
    socket_.reset();
    lastError_.clear();
    socket_ = Engine::WebSocket::Connect(url, &lastError_);
    return socket_ != nullptr;
}

bool WebSocketBehaviour::Send(const std::string& text) { return socket_ && socket_->Send(text); }

void WebSocketBehaviour::Close() {
    // The socket object stays, so a later pump can still take its remaining events.
    if (socket_) socket_->Close();
}

void WebSocketBehaviour::Start() {
    if (AsynToSyncEnumerator) StartRoutine(AsynToSyncEnumerator());
}

void WebSocketBehaviour::Update() { Pump(); }

void WebSocketBehaviour::Pump() {
    if (!socket_) return;
    for (const Engine::WebSocketEvent& event : socket_->TakeEvents()) {
        switch (event.kind) {
        case Engine::WebSocketEvent::Kind::Opened:
            OnOpen.Invoke();
            break;
        case Engine::WebSocketEvent::Kind::Message:
            OnMessage.Invoke(event.text);
            break;
        case Engine::WebSocketEvent::Kind::Closed:
            OnClose.Invoke(event.text);
            break;
        case Engine::WebSocketEvent::Kind::Failed:
            // Stored before OnClose fires, so a handler can already read it through LastError.
            lastError_ = event.text;
            OnClose.Invoke(event.text);
            break;
        }
    }
}

void WebSocketBehaviour::OnDestroy() { socket_.reset(); }

void WebSocketBehaviour::OnApplicationPause(bool paused) {
    if (paused) pauseWait_ = StartRoutine(CoroutineHandler::WaitForSecondsEnumerator(PauseWaitSeconds, true));
}
