#pragma once

// Drives the back-end client over either transport: the embedded back end on a fresh
// database, or the HTTP service started on a loopback port of its own.

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/WebRequests.h"
#include "Engine/services/backend/BackendClient.h"
#include "Engine/services/backend/BackendService.h"
#include "support/CapturedLog.h"
#include "support/StepUntil.h"
#include "support/TempFolder.h"
#include "tools/backend/BackendServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace BackendTests {

enum class Transport { Embedded, Http };

inline std::string TransportName(const ::testing::TestParamInfo<Transport>& info) {
    return info.param == Transport::Embedded ? "Embedded" : "Http";
}

inline constexpr const char* kNetworkSecret = "n3t";

// One answer of a call: how often each callback came, on which frame and thread.
template <class T> struct Answer {
    std::optional<T> value;
    std::optional<Engine::Backend::BackendError> error;
    int calls = 0;
    int frame = -1;
    std::thread::id thread;

    auto OnSuccess() {
        return [this](const T& v) {
            value = v;
            Note();
        };
    }
    auto OnError() {
        return [this](const Engine::Backend::BackendError& e) {
            error = e;
            Note();
        };
    }
    void Note() {
        ++calls;
        frame = Engine::Host::Current().FrameCount();
        thread = std::this_thread::get_id();
    }
};

class BackendTest : public ::testing::TestWithParam<Transport> {
protected:
    TestSupport::CapturedLog log;
    void SetUp() override {
        host = std::make_unique<Engine::Host>();
        Engine::Backend::ServiceSettings serviceSettings;
        serviceSettings.databasePath = folder / "service/backend.sqlite";
        serviceSettings.apiKey = "key";
        serviceSettings.apiSecret = "secret";
        serviceSettings.networkSecrets["gamecenter"] = kNetworkSecret;
        serviceSettings.boardLowToHigh["l1"] = false; // the game's board, high to low
        settings.boardLowToHigh = serviceSettings.boardLowToHigh;
        settings.apiKey = "key";
        settings.apiSecret = "secret";
        settings.networkSecrets = serviceSettings.networkSecrets;
        if (GetParam() == Transport::Http) {
            service = std::make_shared<Engine::Backend::BackendService>(serviceSettings);
            ASSERT_TRUE(service->Open());
            server = std::make_unique<QuabbBackend::BackendServer>(service);
            ASSERT_TRUE(server->Start("127.0.0.1", 0));
            settings.address = server->Address();
        } else {
            settings.databasePath = serviceSettings.databasePath;
        }
    }
    void TearDown() override {
        host.reset();
        if (server) server->Stop();
    }

    // Steps frames until the answer came; fails the test after 60 s of real time (a loaded
    // machine can take many seconds for a queue of logins, each hashing its secret).
    template <class A> void Wait(const A& answer) {
        ASSERT_TRUE(TestSupport::StepUntil(
            *host, [&answer] { return answer.calls > 0; }, 0.016f, 60))
            << "no answer";
    }
    void Frames(int count, float dt = 0.016f) {
        for (int i = 0; i < count; ++i)
            host->Step(dt);
    }

    Engine::Backend::Cloud SetUpCloud() {
        Answer<Engine::Backend::Cloud> answer;
        Engine::Backend::BackendClient::Setup(settings, answer.OnSuccess(), answer.OnError());
        Wait(answer);
        EXPECT_TRUE(answer.value.has_value()) << (answer.error ? answer.error->ToString() : "");
        return answer.value.value_or(Engine::Backend::Cloud{});
    }
    Engine::Backend::Gamer LogIn(const Engine::Backend::Cloud& cloud, const std::string& networkId) {
        Answer<Engine::Backend::Gamer> answer;
        cloud.Login("gamecenter", networkId, kNetworkSecret, answer.OnSuccess(), answer.OnError());
        Wait(answer);
        EXPECT_TRUE(answer.value.has_value()) << (answer.error ? answer.error->ToString() : "");
        return answer.value.value_or(Engine::Backend::Gamer{});
    }

    TestSupport::TempFolder folder{"quabb-backend"};
    std::unique_ptr<Engine::Host> host;
    Engine::Backend::ClientSettings settings;
    std::shared_ptr<Engine::Backend::BackendService> service;
    std::unique_ptr<QuabbBackend::BackendServer> server;
};

} // namespace BackendTests
