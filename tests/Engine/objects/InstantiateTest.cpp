/*
 * Checks how object trees are cloned, both from live scene objects and from templates that a
 * registered builder fills on first request. Each test builds a small source, calls Instantiate
 * and compares the copy with what it came from: field values, references, placement, active flags
 * and waking. Callbacks write lines into the fixture's journal, and Take hands those lines over
 * and empties it, so a test drains set-up noise before the step it wants to observe. The template
 * tests also cover a failing builder, a second registration under the same name, and the absence
 * of callbacks on a template itself.
 */
#include "Engine/HostTestSupport.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/Templates.h"
#include "Engine/objects/Transform.h"
#include "Engine/scenes/Scenes.h"

#include <memory>
#include <stdexcept>

using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;
using HostTests::HostTest;
using HostTests::Journal;
using HostTests::Recorder;

namespace {

// Holds a reference into its own tree and one to an object outside it.
class Linked : public Engine::Behaviour {
public:
    int speed = 0;
    std::string label;
    Ref<Transform> inside;
    Ref<SceneObject> outside;
    // Null until a test sets it, so an Awake that runs before then writes nothing. The pointer is
    // copied with the other fields, which makes a clone report to the same journal as its source.
    Journal* journal = nullptr;

    // Gives the copy its own links after its fields were copied. A target inside the cloned tree
    // is swapped for its counterpart, while one outside has no counterpart and comes back
    // unchanged. Any new Ref field has to be passed through the map here too, or the copy would
    // keep pointing into the source tree.
    void RemapReferences(const Engine::CloneMap& map) override {
        inside = map.Remap(inside);
        outside = map.Remap(outside);
    }

protected:
    void Awake() override {
        if (journal) journal->push_back("Linked:Awake:" + std::to_string(speed));
    }
};

// The unique_ptr member deletes the implicit copy constructor, which is the one property the clone
// test needs from this class.
class NotCopyable : public Engine::Component {
public:
    std::unique_ptr<int> value = std::make_unique<int>(1);
};

using InstantiateTest = HostTest;

TEST_F(InstantiateTest, CopiesFieldValuesRemapsInnerReferencesAndWakesBeforeReturning) {
    SceneObject* world = SceneObject::Create("World");
    SceneObject* source = SceneObject::Create("Enemy");
    source->SetLayer(5);
    SceneObject* gun = SceneObject::Create("Gun", source->GetTransform());
    gun->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    // The object is active, so this component wakes right here, while journal is still null. The
    // only Awake line seen later is therefore the copy's.
    Linked* linked = source->AddComponent<Linked>();
    linked->speed = 7;
    linked->label = "fast";
    linked->inside = &gun->GetTransform();
    linked->outside = world;
    linked->journal = &journal;
    Take();

    SceneObject* copy = Engine::Instantiate(*source);
    // Woken inside Instantiate, with the copied field values already in place.
    EXPECT_EQ(Take(), (Journal{"Linked:Awake:7"}));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Enemy(Clone)");
    EXPECT_EQ(copy->Layer(), 5);
    auto* copied = copy->GetComponent<Linked>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, linked);
    EXPECT_EQ(copied->speed, 7);
    EXPECT_EQ(copied->label, "fast");
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1u);
    // The source's inside pointed at the source's gun. The copy must point at its own first child,
    // not at the gun it was copied from.
    EXPECT_EQ(copied->inside, copy->GetTransform().GetChild(0));
    EXPECT_EQ(copied->inside->Owner().Name(), "Gun");
    EXPECT_EQ(copied->outside, world);
    // Remapping works on the copy alone, so the source's reference must still lead to its own gun.
    EXPECT_EQ(linked->inside, &gun->GetTransform());
    EXPECT_TRUE(copied->HasAwoken());
}

TEST_F(InstantiateTest, KeepsActiveFlagsAndPlacesTheCopy) {
    SceneObject* source = SceneObject::Create("Source");
    source->GetTransform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    SceneObject* hidden = SceneObject::Create("Hidden", source->GetTransform());
    // Switched off before the recorder is added, so the recorder has not woken when the cloning
    // starts.
    hidden->SetActive(false);
    AddRecorder(*hidden, "hidden");
    SceneObject* holder = SceneObject::Create("Holder");
    holder->GetTransform().SetLocalPosition({0.0f, 10.0f, 0.0f});
    Take();

    SceneObject* atRoot = Engine::Instantiate(*source);
    EXPECT_EQ(atRoot->GetTransform().Position(), (Vector3{3.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(atRoot->GetTransform().GetChild(0)->Owner().OwnActive());
    EXPECT_TRUE(Take().empty()); // the inactive child did not wake

    // Without the third argument the copy keeps its local position: local (3, 0, 0) below a holder
    // at (0, 10, 0) gives world (3, 10, 0).
    SceneObject* underParent = Engine::Instantiate(*source, &holder->GetTransform());
    EXPECT_EQ(underParent->GetTransform().Parent(), &holder->GetTransform());
    EXPECT_EQ(underParent->GetTransform().Position(), (Vector3{3.0f, 10.0f, 0.0f}));
    // With true the world position is kept instead, so the copy stays at (3, 0, 0) and the
    // holder's offset goes into its local position.
    SceneObject* keptWorld = Engine::Instantiate(*source, &holder->GetTransform(), true);
    EXPECT_EQ(keptWorld->GetTransform().Position(), (Vector3{3.0f, 0.0f, 0.0f}));
    SceneObject* placed = Engine::Instantiate(*source, Vector3{1.0f, 2.0f, 3.0f}, Engine::Quaternion::Identity());
    EXPECT_EQ(placed->GetTransform().Position(), (Vector3{1.0f, 2.0f, 3.0f}));
}

TEST_F(InstantiateTest, ComponentFormAnswersTheCopysCounterpart) {
    SceneObject* source = SceneObject::Create("Source");
    AddRecorder(*source, "first");
    Recorder* second = AddRecorder(*source, "second");
    // Two components of the same class sit on the source, so a lookup by type alone would give
    // "first". The answer has to be the counterpart of the very component passed in, and the whole
    // object is cloned along with it.
    Recorder* copy = Engine::Instantiate(*second);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, second);
    EXPECT_EQ(copy->tag_, "second");
    EXPECT_EQ(copy->Owner().Name(), "Source(Clone)");
}

TEST_F(InstantiateTest, AComponentWithoutCopyConstructorStopsTheClone) {
    SceneObject* source = SceneObject::Create("Source");
    source->AddComponent<NotCopyable>();
    // Counted before the attempt, so that a half-made copy left behind in the scene would show as
    // an extra root.
    const std::size_t roots = Engine::Scenes::Active().RootCount();
    EXPECT_EQ(Engine::Instantiate(*source), nullptr);
    EXPECT_EQ(Engine::Scenes::Active().RootCount(), roots);
    EXPECT_TRUE(Engine::Log::Contains("no copy constructor", Engine::LogLevel::Error));
}

TEST_F(InstantiateTest, EveryObjectAndComponentKnowsTheHostItWasMadeIn) {
    Engine::Templates::Register("Other/Walker", [&](SceneObject& root) {
        AddRecorder(root, "walker");
        SceneObject::Create("Feet", root.GetTransform());
    });
    SceneObject* made = Engine::Templates::Find("Other/Walker");
    ASSERT_NE(made, nullptr);
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* child = SceneObject::Create("Child", root->GetTransform());
    // Cloning the template under a scene object covers the step from a tree outside the scenes to
    // one inside.
    SceneObject* copy = Engine::Instantiate(*made, &root->GetTransform());
    const struct {
        const char* name;
        SceneObject* object;
    } cases[] = {
        {"a template", made}, {"a template's child", &made->GetTransform().GetChild(0)->Owner()},
        {"a root", root},     {"a child", child},
        {"a copy", copy},     {"a copy's child", &copy->GetTransform().GetChild(0)->Owner()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(&c.object->GetHost(), host.get());
        // Goes through the components by index rather than by type, so the transform is checked as
        // well as the recorder.
        for (std::size_t i = 0; i < c.object->ComponentCount(); ++i)
            EXPECT_EQ(&c.object->ComponentAt(i)->GetHost(), host.get());
    }
}

TEST_F(InstantiateTest, TemplatesAreBuiltOnceKeptAsleepAndClonedAwake) {
    // Captured by reference, so it counts the builder's runs across all lookups below.
    int builds = 0;
    Engine::Templates::Register("Other/Player", [&](SceneObject& root) {
        ++builds;
        AddRecorder(root, "player");
        SceneObject::Create("Feet", root.GetTransform());
    });
    EXPECT_TRUE(Engine::Templates::Has("Other/Player"));
    SceneObject* player = Engine::Templates::Find("Other/Player");
    ASSERT_NE(player, nullptr);
    // The second lookup must return the same tree. Had the builder run again, builds would be 2.
    EXPECT_EQ(Engine::Templates::Find("Other/Player"), player);
    EXPECT_EQ(builds, 1);
    // The object is named after the part of the path behind the slash.
    EXPECT_EQ(player->Name(), "Player");
    EXPECT_TRUE(player->GetTransform().GetChild(0)->Owner().IsTemplate());
    host->Step(0.25f);
    EXPECT_TRUE(Take().empty()); // templates have no life cycle

    SceneObject* copy = Engine::Instantiate(*player);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_EQ(copy->GetScene(), Engine::Scenes::Active());
    // Waking happens inside Instantiate, but Start has to wait for the next step, as the following
    // lines show.
    EXPECT_EQ(Take(), (Journal{"player:Awake", "player:OnEnable"}));
    host->Step(0.25f);
    EXPECT_EQ(Take(), (Journal{"player:Start", "player:Update", "player:LateUpdate"}));
}

TEST_F(InstantiateTest, MissingOrFailingTemplatesAnswerNone) {
    EXPECT_EQ(Engine::Templates::Find("GUI/Nothing"), nullptr);
    // Creates a child before throwing, so there is a partly built tree to get rid of, not just an
    // empty root.
    Engine::Templates::Register("GUI/Broken", [](SceneObject& root) {
        SceneObject::Create("Part", root.GetTransform());
        throw std::runtime_error("no texture");
    });
    // Taken after registering and before the lookup, so it covers just what the failed build
    // creates. The comparison comes after one step, which leaves room for clean-up that is
    // finished in a frame.
    const std::size_t live = Engine::ObjectTable::LiveCount();
    EXPECT_EQ(Engine::Templates::Find("GUI/Broken"), nullptr);
    EXPECT_TRUE(Engine::Log::Contains("GUI/Broken", Engine::LogLevel::Error));
    host->Step(0.25f);
    EXPECT_EQ(Engine::ObjectTable::LiveCount(), live);
}

TEST_F(InstantiateTest, ReRegisteringATemplateDropsTheOldTree) {
    Engine::Templates::Register("Effects/Spark", [](SceneObject& root) { root.SetLayer(1); });
    // A Ref compares equal to null once its target is destroyed, which a raw pointer could not
    // show. No step runs before the check, so the old tree must be gone as soon as the second
    // registration returns.
    Ref<SceneObject> old(Engine::Templates::Find("Effects/Spark"));
    Engine::Templates::Register("Effects/Spark", [](SceneObject& root) { root.SetLayer(2); });
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(Engine::Templates::Find("Effects/Spark")->Layer(), 2);
}

} // namespace
