/*
 * Checks calls that are scheduled by method name and run by the host as frames pass. A test
 * component receives the names in CallMethod and notes the frame number of each "Ping", so the
 * timing can be compared as a list of frames. Frames must raise that number before each step,
 * which makes the first step frame 1. The tests cover delays and intervals on scaled time,
 * cancelling and adding from inside a running call, and the ways in which a call is dropped.
 */
#include "Engine/HostTestSupport.h"

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/NamedMethods.h"
#include "Engine/routines/Routine.h"

#include <stdexcept>
#include <string>
#include <vector>

using Engine::SceneObject;
using HostTests::HostTest;

namespace {

// Searches every captured entry for a piece of text, whatever the entry's level.
bool LogHas(const std::string& text) {
    for (const Engine::LogEntry& entry : Engine::Log::Captured()) {
        if (entry.message.find(text) != std::string::npos) return true;
    }
    return false;
}

class Caller : public Engine::Behaviour, public Engine::NamedMethods {
public:
    // The result tells the scheduler whether the name is known. False gets the call logged and
    // dropped, even a repeating one, while an exception leaves a repeating call in place.
    bool CallMethod(std::string_view method, const Engine::MethodArgument&) override {
        if (method == "Ping") {
            // Noted before cancelling or adding, so the run that changes the schedule is itself on
            // record.
            calls.push_back(frame);
            if (cancelInside) CancelCalls("Ping");
            if (addInside) CallLater("Ping", 0.0f);
            return true;
        }
        if (method == "Boom") throw std::runtime_error("boom");
        return false;
    }
    std::vector<int> calls;
    int frame = 0;
    bool cancelInside = false;
    bool addInside = false;
};

class NamedCallsTest : public HostTest {
protected:
    Caller* Make() { return SceneObject::Create("Caller")->AddComponent<Caller>(); }
    // Steps `count` frames of 0.25 s, telling the caller the frame number.
    void Frames(Caller& caller, int count, float delta = 0.25f) {
        for (int i = 0; i < count; ++i) {
            ++caller.frame;
            host->Step(delta);
        }
    }
};

TEST_F(NamedCallsTest, OnceAndRepeatingOnScaledTime) {
    struct Case {
        const char* name;
        float delay;
        float interval; // < 0: once
        float timeScale;
        std::vector<int> frames;
    };
    // Frames last 0.25 s, so a delay of 0.5 s is reached in frame 2. At half speed a frame counts
    // 0.125 s, which moves the first call to frame 4 and the next to frame 8. With a time scale of
    // 0 no time passes and nothing becomes due.
    const Case cases[] = {
        {"once after 0.5 s", 0.5f, -1.0f, 1.0f, {2}},
        {"once at once", 0.0f, -1.0f, 1.0f, {1}},
        {"repeating from 0.5 s every 0.5 s", 0.5f, 0.5f, 1.0f, {2, 4, 6, 8}},
        {"half speed", 0.5f, 0.5f, 0.5f, {4, 8}},
        {"paused", 0.25f, 0.25f, 0.0f, {}},
        // An interval below a frame runs once a frame, never in a loop within one.
        {"interval 0", 0.25f, 0.0f, 1.0f, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new caller, so frame numbers start again from 0.
        Caller* caller = Make();
        host->SetTimeScale(c.timeScale);
        if (c.interval < 0.0f) {
            caller->CallLater("Ping", c.delay);
        } else {
            caller->CallRepeating("Ping", c.delay, c.interval);
        }
        Frames(*caller, 8);
        EXPECT_EQ(caller->calls, c.frames);
        // Takes the remaining calls along, so a repeating one does not run on into the next case.
        Engine::DestroyNow(&caller->Owner());
    }
}

TEST_F(NamedCallsTest, CancelPendingAndInactiveObjects) {
    Caller* caller = Make();
    caller->CallRepeating("Ping", 0.25f, 0.25f);
    EXPECT_TRUE(caller->IsCallPending("Ping"));
    EXPECT_FALSE(caller->IsCallPending("Other"));
    // Switching off does not stop the calls: the method decides what to do then.
    caller->SetEnabled(false);
    caller->Owner().SetActive(false);
    Frames(*caller, 2);
    EXPECT_EQ(caller->calls, (std::vector<int>{1, 2}));
    // Without a name, every pending call of this component is dropped.
    caller->CancelCalls();
    EXPECT_FALSE(caller->IsCallPending());
    Frames(*caller, 2);
    EXPECT_EQ(caller->calls.size(), 2u);
}

TEST_F(NamedCallsTest, CancelAndAddFromInsideTheCall) {
    Caller* caller = Make();
    caller->cancelInside = true;
    caller->CallRepeating("Ping", 0.25f, 0.25f);
    // The call cancels itself during its first run and must not be put back for another round, so
    // frames 2 and 3 stay silent.
    Frames(*caller, 3);
    EXPECT_EQ(caller->calls, (std::vector<int>{1}));

    Caller* other = Make();
    other->addInside = true; // each call adds the next, which runs from the next frame on
    other->CallLater("Ping", 0.0f);
    Frames(*other, 3);
    EXPECT_EQ(other->calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(NamedCallsTest, DestroyedUnknownAndThrowingCallsDrop) {
    Caller* caller = Make();
    caller->CallLater("Ping", 0.5f);
    Engine::DestroyNow(&caller->Owner());
    // One second is well past the delay of 0.5 s, so the call would be due by now if it had
    // outlived its component.
    host->Step(1.0f);
    EXPECT_EQ(host->Calls().Count(), 0u);

    Caller* unknown = Make();
    // Repeating on purpose: a single call would be gone after one step anyway, whereas this one
    // disappears only because the name is unknown.
    unknown->CallRepeating("Missing", 0.0f, 0.25f);
    host->Step(0.25f);
    EXPECT_FALSE(unknown->IsCallPending());
    EXPECT_TRUE(LogHas("no method \"Missing\""));

    // An exception is logged; a repeating call goes on.
    unknown->CallRepeating("Boom", 0.0f, 0.25f);
    host->Step(0.25f);
    // The first throw must not end the repetition, so a second step makes it throw once more
    // before the check.
    host->Step(0.25f);
    EXPECT_TRUE(unknown->IsCallPending("Boom"));
}

TEST_F(NamedCallsTest, AComponentWithoutAnObjectHasNoCallsOrRoutinesToStop) {
    // Built directly instead of through AddComponent, so it has no owner. Cancelling, stopping and
    // asking must then do nothing and answer false.
    Caller loose;
    loose.CancelCalls();
    loose.StopAllRoutines();
    loose.StopRoutine(Engine::RoutineHandle());
    EXPECT_FALSE(loose.IsCallPending());
    EXPECT_FALSE(loose.IsCallPending("Ping"));
}

} // namespace
