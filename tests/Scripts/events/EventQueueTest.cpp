// The event hub's walk: last registered first, listeners that change the list while they are
// called, and events nobody has touched.

#include "Scripts/events/EventQueue.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Quabb::EventQueue;

// Writes its name and the level number to a journal shared with the other listeners, so one string
// holds both who was called and in what order: "C1B1A1" is C, B, A at level 1.
class Named : public Quabb::IOnLevelStartedListener {
public:
    Named(std::string name, std::string* journal) : name_(std::move(name)), journal_(journal) {}
    void OnLevelStarted(int levelID) override {
        *journal_ += name_ + std::to_string(levelID);
        // The hook is copied out and the member emptied before the copy runs, so it acts once,
        // even when the walk reaches this listener a second time in the same notify.
        if (onCall) {
            auto call = onCall;
            onCall = nullptr; // once
            call();
        }
    }
    std::function<void()> onCall;

private:
    std::string name_;
    std::string* journal_;
};

// Every test on a new game, whose lists are empty.
class EventQueueTest : public RuntimeTests::FreshRuntimeTest {
protected:
    // The next game, with empty lists again.
    void NewGame() {
        host.reset();
        host = std::make_unique<Engine::Host>();
    }
};

struct HubCase {
    const char* name;
    // Registers listeners and arranges what they do during the first pass.
    std::function<void(std::map<char, Named*>&, EventQueue::List<Quabb::IOnLevelStartedListener>&)> arrange;
    const char* firstPass;
    const char* secondPass;
};

TEST_F(EventQueueTest, WalkTable) {
    const std::vector<HubCase> cases = {
        {"last registered is called first",
         [](auto& l, auto& list) {
             list.Add(l['A']);
             list.Add(l['B']);
             list.Add(l['C']);
         },
         "C1B1A1", "C2B2A2"},
        {"registering twice and removing once leaves it out",
         [](auto& l, auto& list) {
             list.Add(l['A']);
             list.Add(l['A']);
             // Empty journals hold whether Add drops the second entry or Remove takes out both;
             // the case fixes the result and not the means.
             list.Remove(l['A']);
         },
         "", ""},
        {"a listener removing itself is called once and then no more",
         [](auto& l, auto& list) {
             list.Add(l['A']);
             list.Add(l['B']);
             list.Add(l['C']);
             // B leaves from index 1 during its own call. C has been called already and A is still
             // below the walk, so neither is missed or called twice.
             l['B']->onCall = [&l, &list] { list.Remove(l['B']); };
         },
         "C1B1A1", "C2A2"},
        {"a listener removing one registered after it",
         [](auto& l, auto& list) {
             list.Add(l['A']);
             list.Add(l['B']);
             list.Add(l['C']);
             l['A']->onCall = [&l, &list] { list.Remove(l['C']); };
         },
         "C1B1A1", "B2A2"},
        {"a listener added during a notify waits for the next one and is then first",
         [](auto& l, auto& list) {
             list.Add(l['A']);
             list.Add(l['B']);
             list.Add(l['C']);
             // D lands at the end, above the point the walk has reached, so the downward walk of
             // the first pass does not meet it.
             l['C']->onCall = [&l, &list] { list.Add(l['D']); };
         },
         "C1B1A1", "D2C2B2A2"},
        // Removing two listeners registered before the current one leaves the walk above the
        // list's new length; those slots are skipped instead of read.
        {"removing two earlier listeners during one notify",
         [](auto& l, auto& list) {
             list.Add(l['A']);
             list.Add(l['B']);
             list.Add(l['C']);
             // The list [A, B, C] shrinks to [C] while the walk stands at index 2. Index 1 is now
             // past the length and is skipped, index 0 holds C, and C is called again: "C1C1". The
             // hook is empty by then, so the second call changes nothing.
             l['C']->onCall = [&l, &list] {
                 list.Remove(l['A']);
                 list.Remove(l['B']);
             };
         },
         "C1C1", "C2"},
        {"removing an absent listener changes nothing",
         [](auto& l, auto& list) {
             list.Add(l['A']);
             list.Remove(l['B']);
         },
         "A1", "A2"},
    };
    for (const HubCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The listeners are locals of the loop body and Named does not unregister itself, so a
        // list kept from the previous case would still point at destroyed objects.
        NewGame();
        std::string journal;
        Named a("A", &journal), b("B", &journal), cc("C", &journal), d("D", &journal);
        std::map<char, Named*> listeners = {{'A', &a}, {'B', &b}, {'C', &cc}, {'D', &d}};
        // The hooks capture the map and the list by reference and run later, inside the first
        // notify, so both must still exist then.
        c.arrange(listeners, EventQueue::OnLevelStartedListeners());
        EventQueue::NotifyOnLevelStarted(1);
        EXPECT_EQ(journal, c.firstPass);
        journal.clear();
        EventQueue::NotifyOnLevelStarted(2);
        EXPECT_EQ(journal, c.secondPass);
    }
}

TEST_F(EventQueueTest, UntouchedEventCreatesItsEmptyListAndReturns) {
    // These notifies come before the test asks for a list, so the walk itself has to cope with an
    // event that has no listeners yet.
    EventQueue::NotifyOnWallDestroyed();
    EventQueue::NotifyOnKeyDown(Engine::Key::Escape);
    EXPECT_EQ(EventQueue::WallDestroyedListeners().Length, 0);
    EXPECT_EQ(&EventQueue::WallDestroyedListeners(), &EventQueue::WallDestroyedListeners());
}

// The two map-load notifies share one list and call different methods.
TEST_F(EventQueueTest, MapLoadEventsShareOneListenerList) {
    struct Progress : Quabb::IOnMapLoadProgressListener {
        std::string seen;
        void OnMapLoadStarted() override { seen += "started "; }
        void OnMapLoadFinished() override { seen += "finished"; }
    } progress;
    EventQueue::OnMapLoadProgressListeners().Add(&progress);
    EventQueue::NotifyOnMapLoadStarted();
    EventQueue::NotifyOnMapLoadFinished();
    EXPECT_EQ(progress.seen, "started finished");
}

// Notifies nest: a listener may raise another event inside its call.
TEST_F(EventQueueTest, NestedNotifyRunsInsideTheOuterCall) {
    std::string journal;
    struct Score : Quabb::IScoreChangedListener {
        std::string* journal;
        void OnScoreChanged(int score) override { *journal += "score" + std::to_string(score) + " "; }
    } score;
    score.journal = &journal;
    Named outer("L", &journal);
    // Named writes before it runs its hook, so "L3" stands ahead of the inner event's "score7 ".
    outer.onCall = [] { EventQueue::NotifyOnScoreChanged(7); };
    EventQueue::ScoreChangedListeners().Add(&score);
    EventQueue::OnLevelStartedListeners().Add(&outer);
    EventQueue::NotifyOnLevelStarted(3);
    EXPECT_EQ(journal, "L3score7 ");
}

} // namespace

namespace {

class PositionCounter : public Quabb::IOnPlayerPositionChangedListener {
public:
    int calls = 0;
    void OnPlayerPositionChanged(const Engine::Vector3&) override { ++calls; }
};

// The position event goes out every frame to many listeners: a notify walks the list in place.
TEST_F(EventQueueTest, NotifyAllocatesNothing) {
    // Sized once and not grown afterwards, since the hub holds the addresses of the elements.
    std::vector<PositionCounter> counters(15);
    for (PositionCounter& counter : counters)
        EventQueue::OnPlayerPositionChangedListeners().Add(&counter);
    EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(0.0f, 0.0f, 0.0f)); // warm
    // Counting starts after the warm notify, so storage set up by registering or by the first walk
    // stays out of the total.
    TestSupport::AllocationScope scope;
    for (int frame = 0; frame < 100; ++frame)
        EventQueue::NotifyOnPlayerPositionChanged(Engine::Vector3(static_cast<float>(frame), 1.0f, 0.0f));
    EXPECT_EQ(scope.Count(), 0u);
    // One warm notify and 100 frames make 101 calls; the count shows that the walk really reached
    // the listener.
    EXPECT_EQ(counters.front().calls, 101);
}

} // namespace
