#pragma once

// A fresh engine and scheduler per test, and receivers that write every call into a journal.

#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

#include <functional>
#include <vector>

namespace SchedulerTests {

using namespace CallbackManagement;

struct Call {
    int frame;
    int methodID;
    float time;
    friend bool operator==(const Call&, const Call&) = default;
};

inline void PrintTo(const Call& call, std::ostream* os) {
    *os << "{frame " << call.frame << ", id " << call.methodID << ", time " << call.time << "}";
}

// A plain receiver: records (frame, id, time) and runs an optional hook after recording.
class Receiver : public ICallbackReceiver {
public:
    void OnCallback(int methodID, float time) override {
        calls.push_back({CallbackManager::CurrentFrame(), methodID, time});
        if (hook) hook(methodID, time);
    }
    std::vector<Call> calls;
    std::function<void(int, float)> hook;
};

class SchedulerTest : public RuntimeTests::FreshRuntimeTest {
protected:
    void SetUp() override {
        FreshRuntimeTest::SetUp();
        // One fixed step per frame of 0.25 keeps fixed-runner counts readable.
        host->SetFixedDeltaTime(0.25f);
    }

    Receiver receiver;
};

} // namespace SchedulerTests
