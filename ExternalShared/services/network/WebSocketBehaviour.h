#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/platform/WebSocket.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"
#include "ExternalShared/runtime/routines/Event.h"
#include "ExternalShared/services/WebSocketEntry.h"

#include <functional>
#include <memory>
#include <string>

// A component that keeps one web-socket connection and hands its events to the main thread
// once a frame: OnOpen, OnMessage (text), OnClose (why). When it starts it runs its
// AsynToSyncEnumerator routine when one is set; when the application is paused it only waits
// PauseWaitSeconds of unscaled time. A clone starts without a connection.
class WebSocketBehaviour : public VexoBehaviour {
public:
    static constexpr float PauseWaitSeconds = 10.0f;

    std::function<Engine::Routine()> AsynToSyncEnumerator;
    Engine::FreshOnCopy<Vexo::Event<>> OnOpen;
    Engine::FreshOnCopy<Vexo::Event<const std::string&>> OnMessage;
    Engine::FreshOnCopy<Vexo::Event<const std::string&>> OnClose;

    WebSocketBehaviour() = default;
    WebSocketBehaviour(const WebSocketBehaviour&) = default;

    // Connects to the entry's address with its port put in ("ws://host/path" and "8080" give
    // "ws://host:8080/path"). False, with the reason in `LastError`, when the entry is not valid
    // or the address is refused; a connection that cannot be made closes with its reason.
    bool Connect(const WebSocketEntry& entry);
    bool Connect(const std::string& url);
    // False when there is no open connection to queue it on.
    bool Send(const std::string& text);
    void Close();
    bool IsOpen() const { return socket_ && socket_->IsOpen(); }
    const std::string& LastError() const { return lastError_; }
    // The entry's address with its port, or the empty text when it is not valid.
    static std::string AddressOf(const WebSocketEntry& entry);

    // The routine of the last pause wait.
    Engine::RoutineHandle& PauseWait() { return pauseWait_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Pump();
    Engine::FreshOnCopy<std::unique_ptr<Engine::WebSocket>> socket_;
    Engine::FreshOnCopy<std::string> lastError_;
    Engine::FreshOnCopy<Engine::RoutineHandle> pauseWait_;
};
