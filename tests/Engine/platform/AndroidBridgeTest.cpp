// The Android side on a desktop: static calls reach our own implementations and are recorded;
// messages reach named objects at the end of a frame, also when sent from another thread.

#include "Engine/platform/AndroidBridge.h"
#include "Engine/HostTestSupport.h"
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Engine::AndroidBridge;
using Engine::JavaCall;

// Stands in for game code that listens to messages. It takes only "Take" and keeps the texts in
// order of arrival; for another method name it returns false, which the second test expects to see
// in the log as "takes Unknown".
class Inbox : public Engine::Component, public Engine::IMessageTarget {
public:
    std::vector<std::string> got;
    bool OnMessage(std::string_view method, const std::string& text) override {
        if (method != "Take") return false;
        got.push_back(text);
        return true;
    }
};

class AndroidBridgeTest : public HostTests::HostTest {
protected:
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            host->Step(0.25f);
    }
};

TEST_F(AndroidBridgeTest, StaticCallsRunTheDesktopImplementationAndAreRecorded) {
    AndroidBridge& bridge = AndroidBridge::Current();
    std::vector<std::string> seen;
    // The handler copies its arguments into seen, so the test can compare what arrived with what
    // was passed.
    bridge.DefineStatic("com.example.Tool", "Run", [&](const std::vector<std::string>& a) { seen = a; });
    bridge.DefineStaticField("com.example.Tool", "current", "thing");

    EXPECT_TRUE(bridge.CallStatic("com.example.Tool", "Run", {"a", "b"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(bridge.StaticField("com.example.Tool", "current"), "thing");
    // A field that was not defined reads as empty text, not as an error.
    EXPECT_EQ(bridge.StaticField("com.example.Tool", "missing"), "");

    // Two equal calls keep the record and the report apart: Calls() must list both, while the log
    // may name the method once.
    EXPECT_FALSE(bridge.CallStatic("com.example.Tool", "Missing", {}));
    EXPECT_FALSE(bridge.CallStatic("com.example.Tool", "Missing", {}));
    EXPECT_EQ(bridge.Calls(), (std::vector<JavaCall>{{"com.example.Tool", "Run", {"a", "b"}},
                                                     {"com.example.Tool", "Missing", {}},
                                                     {"com.example.Tool", "Missing", {}}}));
    int reports = 0;
    for (const Engine::LogEntry& entry : Engine::Log::Captured()) {
        if (entry.message.find("com.example.Tool.Missing") != std::string::npos) ++reports;
    }
    EXPECT_EQ(reports, 1) << "a missing method is reported once";
}

TEST_F(AndroidBridgeTest, MessagesReachTheNamedObjectAtTheEndOfAFrame) {
    Engine::SceneObject* other = Engine::SceneObject::Create("Other");
    // Same component type on another object, so a message handed out by method name alone would
    // show up here.
    Inbox& decoy = *other->AddComponent<Inbox>();
    Engine::SceneObject* named = Engine::SceneObject::Create("Receiver");
    Inbox& inbox = *named->AddComponent<Inbox>();
    AndroidBridge& bridge = AndroidBridge::Current();

    bridge.SendToObject("Receiver", "Take", "1");
    // The join makes the order certain: "2" is sent after "1" and before the frame, as the
    // comparison below needs.
    std::thread sender([&bridge] { bridge.SendToObject("Receiver", "Take", "2"); });
    sender.join();
    EXPECT_TRUE(inbox.got.empty()) << "nothing arrives inside the call";
    host->Step(0.25f);
    EXPECT_EQ(inbox.got, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(decoy.got.empty());

    // None of the three may reach got: "3" names a method that Inbox turns down, "4" names no
    // object, and "5" goes to an object that is switched off. All are still waiting when
    // SetActive(false) runs, so "3" meets the inactive object too, and its log line is expected
    // nevertheless.
    bridge.SendToObject("Receiver", "Unknown", "3");
    bridge.SendToObject("Nobody", "Take", "4");
    named->SetActive(false);
    bridge.SendToObject("Receiver", "Take", "5");
    host->Step(0.25f);
    EXPECT_EQ(inbox.got, (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(Engine::Log::Contains("\"Nobody\""));
    EXPECT_TRUE(Engine::Log::Contains("takes Unknown"));
}

} // namespace
