// How a scene singleton is found, loaded or created, registered, kept and cleared.

#include "RuntimeFixture.h"

#include "Engine/objects/Find.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/Templates.h"
#include "Engine/scenes/Scenes.h"
#include "ExternalShared/runtime/behaviours/BaseSingleton.h"
#include "ExternalShared/runtime/behaviours/BasicSingleton.h"
#include "ExternalShared/runtime/behaviours/SingletonReferenceAssigner.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"

#include <stdexcept>

namespace RuntimeTests {
namespace {

using Engine::Ref;
using Engine::SceneObject;

// Counts how often it completed its initialisation.
template <class T>
class Counted : public VexoSingleton<T> {
public:
    int inits = 0;
    void OnSingletonInitComplete() override { ++inits; }
};

// Declares no attribute and so shows the default behaviour: created on demand and not kept across
// scene loads.
class Plain : public Counted<Plain> {
public:
    static constexpr std::string_view TypeName = "Plain";
};

// Hands T on to Counted, so the singleton belongs to the final class while the attribute sits on a
// base between the two.
template <class T>
class KeptBase : public Counted<T> {
public:
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.DontDestroyOnLoad = true};
};
// Inherits its base's attribute.
class Kept : public KeptBase<Kept> {
public:
    static constexpr std::string_view TypeName = "Kept";
};

class Never : public Counted<Never> {
public:
    static constexpr std::string_view TypeName = "Never";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.DontCreateNew = true,
                                                                                 .DontDestroyOnLoad = true};
};

// The template name has a folder and differs from the class name, so it must be taken from the
// attribute.
class Panel : public Counted<Panel> {
public:
    static constexpr std::string_view TypeName = "Panel";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{
        .DontDestroyOnLoad = true, .LoadFromPrefab = true, .PrefabName = "GUI/PanelGUI"};
};

class Named : public Counted<Named> {
public:
    static constexpr std::string_view TypeName = "Named";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.LoadFromPrefab = true};
};

// Puts the component on a new active object, where it wakes as it is added, without going through
// Instance. The order of calls is therefore the order of waking.
template <class T>
T* MakeIn(const char* name) {
    return SceneObject::Create(name)->AddComponent<T>();
}

// Being kept shows as membership of the special scene that survives loads.
bool IsKept(const SceneObject& object) { return object.GetScene() == Engine::Scenes::KeptAcrossLoads(); }

TEST_F(RuntimeTest, MissingSingletonIsCreatedAwakeAndNotKept) {
    Plain* plain = Plain::Instance();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Owner().Name(), "Plain");
    EXPECT_EQ(plain->inits, 1); // woke and registered before Instance returned
    EXPECT_TRUE(Plain::Initialized());
    EXPECT_EQ(Plain::Instance(), plain);
    EXPECT_FALSE(IsKept(plain->Owner()));
}

TEST_F(RuntimeTest, KeptSingletonInheritsItsBasesAttribute) {
    Kept* kept = Kept::Instance();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(IsKept(kept->Owner()));
}

TEST_F(RuntimeTest, DontCreateNewAnswersNoneAndCreatesNothing) {
    EXPECT_EQ(Never::Instance(), nullptr);
    // A refused access must not leave an unregistered component behind in the scene.
    EXPECT_TRUE(Engine::FindComponents<Never>().empty());
    EXPECT_FALSE(Never::Initialized());
}

TEST_F(RuntimeTest, TemplateSingletonIsInstantiatedAwakeAndKept) {
    Engine::Templates::Register("GUI/PanelGUI", [](SceneObject& root) { root.AddComponent<Panel>(); });
    Panel* panel = Panel::Instance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->inits, 1);
    EXPECT_TRUE(IsKept(panel->Owner()));

    Engine::Templates::Register("Named", [](SceneObject& root) { root.AddComponent<Named>(); });
    ASSERT_NE(Named::Instance(), nullptr); // the class name is the default template name
}

TEST_F(RuntimeTest, TemplateFailuresRaiseAndRegisterNothing) {
    // Nothing is registered under the template name yet, so the load itself fails. The failure is
    // not remembered: the next access tries again.
    EXPECT_THROW(Panel::Instance(), std::runtime_error);
    EXPECT_FALSE(Panel::Initialized());

    // Now the template exists but its root gets no Panel, so the failure comes only after a clone
    // has been made.
    Engine::Templates::Register("GUI/PanelGUI", [](SceneObject&) {});
    EXPECT_THROW(Panel::Instance(), std::runtime_error);
    EXPECT_FALSE(Panel::Initialized());
    // Lets a frame pass so that a removal put off to its end is done before the roots are counted.
    host->Step(0.25f);
    EXPECT_EQ(Engine::Scenes::KeptAcrossLoads().RootCount(), 0u); // no clone left behind
}

TEST_F(RuntimeTest, LastToWakeWinsAndInstanceDestroysNothingWhileItLives) {
    Plain* first = MakeIn<Plain>("A");
    Plain* second = MakeIn<Plain>("B");
    EXPECT_EQ(Plain::Instance(), second);
    // Gives any destruction put off to the end of the frame the chance to happen. The first one
    // outlives it: losing the registration does not remove a component.
    host->Step(0.25f);
    EXPECT_TRUE(first->IsAlive());
}

TEST_F(RuntimeTest, DestroyingADuplicateKeepsTheRegisteredInstance) {
    Plain* duplicate = MakeIn<Plain>("A");
    Plain* registered = MakeIn<Plain>("B");
    // Only the loss of the registered instance may clear the registration and set Disposed. This
    // one had been displaced when B woke, so its end changes neither.
    Engine::DestroyNow(&duplicate->Owner());
    EXPECT_TRUE(Plain::Initialized());
    EXPECT_FALSE(Plain::Disposed);
    EXPECT_EQ(Plain::Instance(), registered);
}

TEST_F(RuntimeTest, AfterTheInstanceGoesTheNextAccessSearchesAndDestroysTheOthers) {
    // Held as Ref because b is destroyed during the step below; a Ref then tests false, where a
    // raw pointer would dangle.
    Ref<Plain> a = MakeIn<Plain>("A");
    Ref<Plain> b = MakeIn<Plain>("B");
    Plain* c = MakeIn<Plain>("C");
    // C woke last and is the registered one, so its end clears the registration. The next Instance
    // call has to search, takes A and marks B for removal.
    Engine::DestroyNow(&c->Owner());
    EXPECT_FALSE(Plain::Initialized());
    EXPECT_TRUE(Plain::Disposed);
    EXPECT_EQ(Plain::Instance(), a.Get());
    host->Step(0.25f); // the others go at the end of the frame
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
}

TEST_F(RuntimeTest, InactiveOnStartDeactivatesTheComponentsOwnObject) {
    Plain* early = MakeIn<Plain>("Early");
    // Set after the component woke but before the first frame, which is early enough because the
    // flag takes effect during Step.
    early->InactiveOnStart = true;
    Plain* registered = MakeIn<Plain>("Registered");
    host->Step(0.25f);
    EXPECT_FALSE(early->Owner().OwnActive());
    EXPECT_TRUE(registered->Owner().OwnActive());
    EXPECT_FALSE(Plain::Disposed);

    // Unlike early, this one is the registered instance when it is switched off, so here Disposed
    // becomes true.
    Kept* alone = MakeIn<Kept>("Alone");
    alone->InactiveOnStart = true;
    host->Step(0.25f);
    EXPECT_FALSE(alone->Owner().OwnActive());
    EXPECT_TRUE(Kept::Disposed);
}

TEST_F(RuntimeTest, DisposedFollowsPauseQuitAndSetActive) {
    Plain* plain = Plain::Instance();
    host->SetPaused(true);
    EXPECT_TRUE(Plain::Disposed);
    host->SetPaused(false);
    EXPECT_FALSE(Plain::Disposed);
    // Works on the registered instance's object. Switching it off sets Disposed but keeps the
    // registration, which is how the call with true below still reaches it.
    Plain::SetActive(false);
    EXPECT_FALSE(plain->Owner().OwnActive());
    EXPECT_TRUE(Plain::Disposed);
    Plain::SetActive(true);
    EXPECT_FALSE(Plain::Disposed);
    host->Quit();
    EXPECT_TRUE(Plain::Disposed);
}

TEST_F(RuntimeTest, PreWarmRegistersWithoutCompletingInitAgain) {
    Plain* first = MakeIn<Plain>("A");
    Plain* second = MakeIn<Plain>("B");
    // The second component had taken over by waking last. PreWarm hands the registration back to
    // the first without another completion call, so both counts stay at 1.
    first->PreWarm();
    EXPECT_EQ(Plain::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(second->inits, 1);
}

TEST_F(RuntimeTest, InactiveSingletonWakesFromTheAssignerAndAgainWhenActivated) {
    SceneObject* sleeping = SceneObject::Create("Sleeping");
    sleeping->SetActive(false);
    // A component on an inactive object does not wake when added, so nothing is registered yet.
    Plain* plain = sleeping->AddComponent<Plain>();
    EXPECT_FALSE(Plain::Initialized());

    SceneObject* holder = SceneObject::Create("Assigner");
    // The assigner must sleep while its list is filled. On an active object it would wake inside
    // AddComponent and find the list still empty.
    holder->SetActive(false);
    auto* assigner = holder->AddComponent<SingletonReferenceAssigner>();
    assigner->InactiveSingletons.push_back(Ref<BaseBehaviour>(plain));
    holder->SetActive(true);
    EXPECT_EQ(plain->inits, 1);
    EXPECT_EQ(Plain::Instance(), plain); // registered although its object is inactive

    // The ordinary wake now follows the one the assigner caused, which makes 1 + 1 = 2.
    // OnSingletonInitComplete must therefore cope with running twice on such an object.
    sleeping->SetActive(true);
    EXPECT_EQ(plain->inits, 2);
}

// BaseSingleton follows the opposite rule to VexoSingleton: the first to wake stays and later ones
// are removed.
class Director : public BaseSingleton<Director> {};

TEST_F(RuntimeTest, BaseSingletonKeepsTheFirstAndRemovesLaterOnes) {
    Director* first = MakeIn<Director>("First");
    // Refers to the owner and not the component, because the whole object is expected to
    // disappear.
    Ref<SceneObject> second(&MakeIn<Director>("Second")->Owner());
    EXPECT_EQ(Director::Instance(), first);
    host->Step(0.25f);
    EXPECT_FALSE(second);
    EXPECT_TRUE(Director::HasInstance());
    Engine::DestroyNow(&first->Owner());
    EXPECT_FALSE(Director::HasInstance()); // a destroyed instance counts as none
}

struct Counter : BasicSingleton<Counter> {
    int value = 0;
};

// Writes the value before reading it, so the result does not depend on what an earlier use may
// have left there.
TEST_F(RuntimeTest, BasicSingletonIsMadeOnceAndKept) {
    Counter::Instance().value = 5;
    EXPECT_EQ(Counter::Instance().value, 5);
    EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
}

} // namespace
} // namespace RuntimeTests
