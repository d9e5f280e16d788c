/*
 * Checks the socket component on stepped frames: it connects with an entry from the deployment
 * settings, refuses unusable entries, runs an optional routine from its start and waits during a
 * pause. An entry holds URL and port apart, and AddressOf joins them into one address. Opening,
 * messages and closing are reported through events while the host is stepped, so a test adds its
 * handlers first and then steps until they have run.
 */
#include "ExternalShared/services/network/WebSocketBehaviour.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/platform/DeploymentSettings.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "ExternalShared/services/settings/WebSocketProxySettings.h"
#include "support/StepUntil.h"
#include "support/WebSocketEchoServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

class WebSocketBehaviourTest : public RuntimeTests::FreshRuntimeTest {
protected:
    void TearDown() override {
        Engine::DeploymentSettings::ResetForTests();
        FreshRuntimeTest::TearDown();
    }
    WebSocketBehaviour& Make() {
        return *Engine::SceneObject::Create("Socket")->AddComponent<WebSocketBehaviour>();
    }
    bool StepUntil(const std::function<bool()>& done) { return TestSupport::StepUntil(*host, done); }
};

TEST_F(WebSocketBehaviourTest, AnEntryFromTheDeploymentExchangesMessagesWithAnEchoServerOnTheMainThread) {
    TestSupport::WebSocketEchoServer server;
    // The port is given apart from the URL because it is read from the running server. The
    // settings must be in place before Entries() reads them.
    Engine::DeploymentSettings::SetForTests(
        {{"webSocket.0.url", "ws://127.0.0.1/echo"}, {"webSocket.0.port", std::to_string(server.Port())}});
    const std::vector<WebSocketEntry> entries = WebSocketProxySettings::Entries();
    ASSERT_EQ(entries.size(), 1u);
    WebSocketBehaviour& socket = Make();
    int opened = 0;
    std::vector<std::string> received;
    socket.OnOpen.Add([&] { ++opened; });
    socket.OnMessage.Add([&](const std::string& text) { received.push_back(text); });
    ASSERT_TRUE(socket.Connect(entries[WebSocketProxySettings::SelectedEntry])) << socket.LastError();
    ASSERT_TRUE(StepUntil([&] { return socket.IsOpen() && opened == 1; }));
    EXPECT_TRUE(socket.Send("ping"));
    EXPECT_TRUE(socket.Send("pong"));
    ASSERT_TRUE(StepUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received, (std::vector<std::string>{"ping", "pong"}));
    std::vector<std::string> closed;
    // Added before Close so that the event can't be missed; the steps that follow let it come in.
    socket.OnClose.Add([&](const std::string& why) { closed.push_back(why); });
    socket.Close();
    ASSERT_TRUE(StepUntil([&] { return !closed.empty(); }));
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_FALSE(socket.Send("late"));
}

TEST_F(WebSocketBehaviourTest, AnEntryWithoutAddressOrPortIsRefused) {
    WebSocketBehaviour& socket = Make();
    struct Case {
        std::optional<std::string> url;
        std::optional<std::string> port;
        bool valid;
    };
    // An entry is valid when both URL and port are set and neither is empty, so null and "" fail
    // alike. A refused entry leaves its reason in LastError. The valid case is not connected, as
    // no server stands behind it.
    for (const Case& c : {Case{std::nullopt, std::nullopt, false}, Case{"ws://h/", std::nullopt, false},
                          Case{std::nullopt, "80", false}, Case{"", "80", false}, Case{"ws://h/", "", false},
                          Case{"ws://h/", "80", true}}) {
        WebSocketEntry entry;
        entry.URL = c.url;
        entry.Port = c.port;
        EXPECT_EQ(entry.IsValid(), c.valid) << c.url.value_or("null") << " " << c.port.value_or("null");
        if (!c.valid) {
            EXPECT_FALSE(socket.Connect(entry));
            EXPECT_FALSE(socket.LastError().empty());
        }
    }
    WebSocketEntry plain;
    plain.URL = "ws://127.0.0.1/path/x";
    plain.Port = "9001";
    // The entry's port goes right after the host and before the path. A port already in the URL
    // wins: the one that names 7000 keeps it although the entry says 9001.
    EXPECT_EQ(WebSocketBehaviour::AddressOf(plain), "ws://127.0.0.1:9001/path/x");
    plain.URL = "ws://127.0.0.1";
    EXPECT_EQ(WebSocketBehaviour::AddressOf(plain), "ws://127.0.0.1:9001");
    plain.URL = "ws://127.0.0.1:7000/";
    EXPECT_EQ(WebSocketBehaviour::AddressOf(plain), "ws://127.0.0.1:7000/");
    plain.URL = "http://127.0.0.1/";
    EXPECT_FALSE(socket.Connect(plain));
}

// An endless routine that counts its frames. The pointer is copied into the coroutine's own state,
// so it stays usable after the lambda that called Count has returned.
Engine::Routine Count(int* steps) {
    for (;;) {
        ++*steps;
        co_await Engine::NextFrame{};
    }
}

TEST_F(WebSocketBehaviourTest, StartRunsTheRoutineWhenOneIsSetAndAPauseOnlyWaitsTenUnscaledSeconds) {
    int steps = 0;
    WebSocketBehaviour& withRoutine = Make();
    withRoutine.AsynToSyncEnumerator = [&steps] { return Count(&steps); };
    WebSocketBehaviour& without = Make();
    Steps(3, 0.016f);
    EXPECT_GE(steps, 3);

    host->SetPaused(true);
    ASSERT_TRUE(without.PauseWait().IsRunning());
    Engine::Time::SetTimeScale(0.0f); // the wait is on unscaled time
    // 36 steps of 0.25 s make 9 s, short of the ten; 6 more make 10.5 s, past it. Scaled time
    // stands still at scale 0, so a wait measured on it would not end.
    Steps(36, 0.25f);
    EXPECT_TRUE(without.PauseWait().IsRunning());
    Steps(6, 0.25f);
    EXPECT_FALSE(without.PauseWait().IsRunning());
    // The time scale is global, so it is put back for the tests that follow.
    Engine::Time::SetTimeScale(1.0f);
    host->SetPaused(false);
}

} // namespace
