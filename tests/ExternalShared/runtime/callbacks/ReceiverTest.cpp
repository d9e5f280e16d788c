// The receiver members of a scheduling component: dispatch by method id, the disable and
// destroy handlers in their order, callbackDisabled, and clones without tokens.

#include "SchedulerFixture.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"

#include <span>
#include <string>
#include <vector>

namespace SchedulerTests {
namespace {

using Journal = std::vector<std::string>;

// A base whose own handlers show where they run.
class JournalBase : public VexoBehaviour {
public:
    // Not owned. The handlers and methods below use it without a null check, so it has to be set
    // before the component is called, disabled or destroyed.
    Journal* journal = nullptr;

protected:
    void OnDisable() override { journal->push_back("base disable"); }
    void OnDestroy() override { journal->push_back("base destroy"); }
};

// Self is the final class, handed down so that CallbackBehaviour can reach its method table and
// its tokens with their real types.
template <class Self>
class MoverOf : public CallbackBehaviour<Self, JournalBase> {
public:
    // The ids are row numbers of the table in CallbackMethods. A row carries no id of its own, so
    // reordering the rows without the ids would send calls to the wrong method.
    static constexpr int MID_MOVE_CAMERA = 0;
    static constexpr int MID_SELECT_MAP = 1;
    static constexpr int MID_ON_MAP_SELECT_FINISH = 2;

    JobCancellationToken MoveCameraToken;
    JobCancellationToken SelectMapToken;

    // The table is a local of a function because Self is still incomplete while MoverOf<Self> is
    // being instantiated, and the body is compiled only later. Being static, it is built once and
    // outlives the returned span.
    static std::span<const CallbackMethod<Self>> CallbackMethods() {
        static const CallbackMethod<Self> methods[] = {
            {&Self::MoveCamera, &Self::MoveCameraToken},
            {&Self::SelectMap, &Self::SelectMapToken},
            {&Self::OnMapSelectFinish}, // an end call only: no token
        };
        return methods;
    }

    // A callback may take the time or leave it out, as SelectMap does. std::to_string prints six
    // decimals, which is why the expected lines read "move 0.500000".
    void MoveCamera(float time) { Note("move " + std::to_string(time)); }
    void SelectMap() { Note("select"); }
    void OnMapSelectFinish() { Note("finish"); }
    // Opens the inherited flag to the tests. The base depends on a template parameter, so the name
    // is found only through this->.
    bool Disabled() const { return this->callbackDisabled; }

    std::function<void(MoverOf&)> onDestroyEvent;

protected:
    // Writes down whether the token is still live, which shows if the step that cancels the tokens
    // ran before or after this handler.
    void OnDisablePartial() override {
        Note(std::string("partial disable, tokens ") + (MoveCameraToken.IsRunning() ? "live" : "cancelled"));
    }
    void OnDestroyPartial() override { Note("partial destroy"); }
    void OnDestroyEvent() override {
        Note("destroy event");
        if (onDestroyEvent) onDestroyEvent(*this);
    }

private:
    void Note(std::string line) { this->journal->push_back(std::move(line)); }
};

// Declares no order of its own, so its handlers run in the default one.
class Mover : public MoverOf<Mover> {};

class PartialFirst : public MoverOf<PartialFirst> {
public:
    // The partial handler comes before the step that cancels the tokens, so it still sees them
    // live, where the default order shows them cancelled.
    static constexpr std::array<uint8_t, 3> DisableMethodOrder = {
        CBClassAttribute::DISABLE_PARTIAL, CBClassAttribute::DISABLE_CURRENT, CBClassAttribute::DISABLE_BASE};
    // Exactly the reverse of the default, which runs partial, event, base.
    static constexpr std::array<uint8_t, 3> DestroyMethodOrder = {
        CBClassAttribute::DESTROY_BASE, CBClassAttribute::DESTROY_EVENT, CBClassAttribute::DESTROY_PARTIAL};
};

class ReceiverTest : public SchedulerTest {
public:
    // Public because the case lambdas call it through a ReceiverTest reference, and protected
    // members can't be reached that way from the derived test class.
    template <class T>
    T* Make() {
        T* mover = Engine::SceneObject::Create("Mover")->AddComponent<T>();
        mover->journal = &journal;
        return mover;
    }

protected:
    Journal journal;
};

// Two frames of 0.25 take the 0.5 second job to fractions 0.5 and 1, and the end call follows the
// last one in the same tick. SelectMap was made in frame 0, so it fires in frame 1 behind the
// older job. The unknown id 7 leaves no line.
TEST_F(ReceiverTest, OnCallbackCallsTheMethodOfTheId) {
    Mover* mover = Make<Mover>();
    mover->MoveCameraToken = CallbackManager::PeriodicCallback(mover, Mover::MID_MOVE_CAMERA,
                                                                Mover::MID_ON_MAP_SELECT_FINISH, 0.5f);
    mover->SelectMapToken = CallbackManager::CallNextFrame(mover, Mover::MID_SELECT_MAP);
    Steps(2);
    mover->OnCallback(7, 0.0f); // no such method
    EXPECT_EQ(journal, (Journal{"move 0.500000", "select", "move 1.000000", "finish"}));
}

TEST_F(ReceiverTest, DisableAndDestroyHandlersRunInTheirOrder) {
    struct Case {
        std::string name;
        std::function<void(ReceiverTest&)> run;
        Journal expected;
    };
    // Destroying an active object runs the whole disable sequence before the destroy sequence, so
    // one DestroyNow shows both orders in one journal.
    const std::vector<Case> cases = {
        {"default order",
         [](ReceiverTest& t) {
             Mover* m = t.Make<Mover>();
             m->MoveCameraToken = CallbackManager::OnUpdate(m, Mover::MID_MOVE_CAMERA);
             Engine::DestroyNow(&m->Owner());
         },
         {"base disable", "partial disable, tokens cancelled", "partial destroy", "destroy event", "base destroy"}},
        {"declared order",
         [](ReceiverTest& t) {
             PartialFirst* m = t.Make<PartialFirst>();
             m->MoveCameraToken = CallbackManager::OnUpdate(m, PartialFirst::MID_MOVE_CAMERA);
             Engine::DestroyNow(&m->Owner());
         },
         {"partial disable, tokens live", "base disable", "base destroy", "destroy event", "partial destroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's journal, so the lines of the case before must go first.
        journal.clear();
        c.run(*this);
        EXPECT_EQ(journal, c.expected);
    }
}

// No frame runs in this test, so it is the disable handler itself that cancels both tokens and not
// a pass that finds the object inactive.
TEST_F(ReceiverTest, DisablingCancelsTheTokens) {
    Mover* mover = Make<Mover>();
    mover->MoveCameraToken = CallbackManager::OnUpdate(mover, Mover::MID_MOVE_CAMERA);
    mover->SelectMapToken = CallbackManager::DelayedCallback(mover, Mover::MID_SELECT_MAP, 5.0f);
    mover->Owner().SetActive(false);
    EXPECT_FALSE(mover->MoveCameraToken.IsRunning());
    EXPECT_FALSE(mover->SelectMapToken.IsRunning());
}

// Inside the destroy event the component is already marked as disabled. A job scheduled that late
// is still accepted, but the first call that arrives cancels the tokens and doesn't reach
// MoveCamera.
TEST_F(ReceiverTest, AfterDestructionACallOnlyCancelsTheTokens) {
    Mover* mover = Make<Mover>();
    // Starts as true so that the test also fails if the destroy event never runs or its assertion
    // returns early.
    bool running = true;
    mover->onDestroyEvent = [&](MoverOf<Mover>& self) {
        ASSERT_TRUE(self.Disabled());
        self.MoveCameraToken = CallbackManager::OnUpdate(&self, Mover::MID_MOVE_CAMERA);
        self.OnCallback(Mover::MID_MOVE_CAMERA, 0.25f);
        running = self.MoveCameraToken.IsRunning();
    };
    // Destruction is deferred here, so the handlers run within the following step.
    Engine::Destroy(&mover->Owner());
    Steps(1);
    EXPECT_FALSE(running);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "move 0.250000"), 0);
}

TEST_F(ReceiverTest, CloneStartsWithoutTheSourcesTokens) {
    Mover* mover = Make<Mover>();
    mover->MoveCameraToken = CallbackManager::OnUpdate(mover, Mover::MID_MOVE_CAMERA);
    Mover* clone = Engine::Instantiate(*mover);
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->MoveCameraToken.IsRunning());
    // Had the clone copied the token, this would cancel the job of the source.
    clone->FreeTokens();
    EXPECT_TRUE(mover->MoveCameraToken.IsRunning());
}

// Uses no fixture, since the markers are plain values that need neither engine nor scheduler.
TEST(CallbackMarkers, DefaultsAreSharedAndTheDefaultMarkerIsMadeOnce) {
    const CBClassAttribute marker;
    EXPECT_TRUE(marker.GenerateOnDisableMethod);
    EXPECT_FALSE(marker.UsedOnlyAsCallback);
    EXPECT_FALSE(marker.GenerateTypeSpecificFreeMethod);
    EXPECT_FALSE(marker.IsDefault);
    EXPECT_EQ(marker.GetGenericTypeParams(), (std::vector<std::string>{"T", "W"}));
    // Compares addresses and not contents: a marker refers to the shared default arrays and holds
    // no copy of them.
    EXPECT_EQ(marker.DisableMethodOrder.data(), CBClassAttribute::DefaultDisableMethodOrder.data());
    EXPECT_EQ(marker.DestroyMethodOrder.data(), CBClassAttribute::DefaultDestroyMethodOrder.data());
    EXPECT_EQ(std::vector<uint8_t>(marker.DestroyMethodOrder.begin(), marker.DestroyMethodOrder.end()),
              (std::vector<uint8_t>{12, 11, 10}));

    CBClassAttribute named;
    // A list set on the marker replaces the default names T and W altogether and isn't added to
    // them.
    named.GenericTypeParams = std::vector<std::string>{"K"};
    EXPECT_EQ(named.GetGenericTypeParams(), std::vector<std::string>{"K"});

    EXPECT_TRUE(CBClassAttribute::Default().IsDefault);
    EXPECT_EQ(&CBClassAttribute::Default(), &CBClassAttribute::Default());
    EXPECT_TRUE(CBMethodAttribute().CreateToken);
    EXPECT_FALSE(CBMethodAttribute(false).CreateToken);
    EXPECT_EQ(GenerateAttribute(4).Order, 4);
}

} // namespace
} // namespace SchedulerTests
