/*
 * Runs the WebSocket client against an echo server created in the test and checks the events and
 * state it reports. Where a connection is attempted, Collect polls TakeEvents and appends to one
 * vector, so a condition sees what has happened since connecting and not just the newest batch. A
 * refused address gives a null socket and an error text, while a connection that fails later gives
 * a socket that reports a Failed event.
 */
#include "Engine/platform/WebSocket.h"
#include "support/WebSocketEchoServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using Engine::WebSocket;
using Engine::WebSocketEvent;
using EventKind = Engine::WebSocketEvent::Kind;

namespace {

// Collects the socket's events until `done` holds or ten seconds pass.
bool Collect(WebSocket& socket, std::vector<WebSocketEvent>& events,
             const std::function<bool(const std::vector<WebSocketEvent>&)>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline, so events from the last poll still count if
    // time ran out during the sleep.
    while (!done(events)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The whole batch is added before the condition is asked again, so the vector can hold
        // more than was waited for.
        for (WebSocketEvent& event : socket.TakeEvents())
            events.push_back(std::move(event));
    }
    return true;
}

std::size_t CountOf(const std::vector<WebSocketEvent>& events, EventKind kind) {
    std::size_t n = 0;
    for (const WebSocketEvent& event : events)
        n += event.kind == kind;
    return n;
}

TEST(WebSocketTest, MessagesSentBeforeAndAfterOpeningComeBackInOrderThenItClosesNormally) {
    TestSupport::WebSocketEchoServer server;
    auto socket = WebSocket::Connect(server.Url("/echo"));
    ASSERT_NE(socket, nullptr);
    // Queued while connecting: sent once the connection stands.
    ASSERT_TRUE(socket->Send("first"));
    std::vector<WebSocketEvent> events;
    ASSERT_TRUE(Collect(*socket, events, [](const auto& e) { return !e.empty(); }));
    EXPECT_EQ(events.front().kind, EventKind::Opened);
    EXPECT_TRUE(socket->IsOpen());
    const std::string large(200000, 'L'); // spans many frames both ways
    ASSERT_TRUE(socket->Send("second"));
    // The explicit length keeps the zero byte; from a plain C string only the first byte would be
    // sent.
    ASSERT_TRUE(socket->Send(std::string("\x01\x00\x02", 3), true));
    ASSERT_TRUE(socket->Send(large));
    // Four counts the queued "first" along with the three sends above.
    ASSERT_TRUE(Collect(*socket, events, [](const auto& e) { return CountOf(e, EventKind::Message) == 4; }));
    std::vector<WebSocketEvent> messages;
    for (const WebSocketEvent& event : events)
        if (event.kind == EventKind::Message) messages.push_back(event);
    EXPECT_EQ(messages[0].text, "first");
    EXPECT_EQ(messages[1].text, "second");
    EXPECT_FALSE(messages[1].binary);
    EXPECT_EQ(messages[2].text, std::string("\x01\x00\x02", 3));
    EXPECT_TRUE(messages[2].binary);
    EXPECT_EQ(messages[3].text, large);

    socket->Close();
    EXPECT_FALSE(socket->Send("late")); // refused once closing
    ASSERT_TRUE(Collect(*socket, events, [](const auto& e) { return CountOf(e, EventKind::Closed) == 1; }));
    EXPECT_EQ(events.back().kind, EventKind::Closed);
    EXPECT_FALSE(socket->IsOpen());
    EXPECT_TRUE(socket->IsOver());
}

TEST(WebSocketTest, AServerThatClosesIsToldAsClosed) {
    TestSupport::WebSocketEchoServer server;
    auto socket = WebSocket::Connect(server.Url());
    ASSERT_NE(socket, nullptr);
    socket->Send("bye");
    std::vector<WebSocketEvent> events;
    // Either ending stops the wait, so a Failed event shows at once in the counts below instead of
    // after ten seconds.
    ASSERT_TRUE(Collect(*socket, events, [](const auto& e) {
        return CountOf(e, EventKind::Closed) + CountOf(e, EventKind::Failed) > 0;
    }));
    EXPECT_EQ(CountOf(events, EventKind::Closed), 1u);
    EXPECT_EQ(CountOf(events, EventKind::Message), 0u);
    EXPECT_FALSE(socket->Send("after"));
}

TEST(WebSocketTest, ANoListenerFailsWithOneEvent) {
    int port = 0;
    {
        // Leaving this scope destroys the server before the connect, so the port is one that was
        // just given up.
        TestSupport::WebSocketEchoServer gone;
        port = gone.Port();
    }
    auto socket = WebSocket::Connect("ws://127.0.0.1:" + std::to_string(port) + "/");
    ASSERT_NE(socket, nullptr);
    std::vector<WebSocketEvent> events;
    ASSERT_TRUE(Collect(*socket, events, [](const auto& e) { return !e.empty(); }));
    // Gives a wrongly repeated event time to arrive; without the pause the count of one could pass
    // too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (WebSocketEvent& event : socket->TakeEvents())
        events.push_back(std::move(event));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, EventKind::Failed);
    EXPECT_FALSE(events[0].text.empty());
    EXPECT_TRUE(socket->IsOver());
}

TEST(WebSocketTest, AddressesOtherThanWebSocketOnesAreRefused) {
    // Among these, ports 0 and 70000 lie outside 1 to 65535, 8x is not a number, and one path
    // holds a space.
    for (const char* url : {"http://127.0.0.1/", "ws://", "ws://127.0.0.1:0/", "ws://127.0.0.1:70000/",
                            "ws://127.0.0.1:8x/", "ws://user@127.0.0.1/", "ws://127.0.0.1/a b", "file:///etc"}) {
        std::string error;
        EXPECT_EQ(WebSocket::Connect(url, &error), nullptr) << url;
        EXPECT_FALSE(error.empty()) << url;
    }
}

TEST(WebSocketTest, DestroyingAnOpenSocketEndsItsThread) {
    TestSupport::WebSocketEchoServer server;
    auto socket = WebSocket::Connect(server.Url());
    ASSERT_NE(socket, nullptr);
    std::vector<WebSocketEvent> events;
    ASSERT_TRUE(Collect(*socket, events, [](const auto& e) { return !e.empty(); }));
    socket->Send("in flight");
    // The message or its echo may still be under way here; the check is simply that this call
    // returns.
    socket.reset(); // must not hang or touch freed state
    SUCCEED();
}

} // namespace
