/*
 * Checks how components are found: on one object, down through its children, up through its
 * parents and across all active objects. A fixture builds one tree whose markers carry the numbers
 * 1 to 7 in pre-order, so an expected list of numbers shows both which components were found and
 * in what order. The same searches are made by class, by interface and by a runtime test function,
 * and then on templates, which belong to no scene. A last test covers the table of layer names and
 * the range check on an object's layer.
 */
#include "Engine/HostTestSupport.h"

#include "Engine/objects/Find.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Templates.h"
#include "Engine/objects/Transform.h"
#include "Engine/scenes/Scenes.h"

using Engine::Component;
using Engine::SceneObject;
using HostTests::HostTest;

namespace {

// Not derived from Component, so a lookup by this type has to test each component for the
// interface instead of relying on the component class hierarchy.
class IMarked {
public:
    virtual ~IMarked() = default;
    virtual int Mark() const = 0;
};

class Marker : public Engine::Behaviour, public IMarked {
public:
    explicit Marker(int mark) : mark_(mark) {}
    int Mark() const override { return mark_; }

private:
    int mark_;
};

class Other : public Engine::Component {};

// Turns a result into its numbers for comparison. Each entry is dereferenced, so the list must
// hold no null.
std::vector<int> Marks(const std::vector<IMarked*>& found) {
    std::vector<int> marks;
    for (const IMarked* m : found) marks.push_back(m->Mark());
    return marks;
}

// root(1, 2) -> a(3) -> a1(4); root -> b (inactive)(5) -> b1(6); root -> c(7)
class LookupTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // Objects are created in the same order as a pre-order walk visits them. The tests for
        // walking and for creation order can therefore both expect rising numbers.
        root = SceneObject::Create("Root");
        root->AddComponent<Marker>(1);
        root->AddComponent<Other>();
        root->AddComponent<Marker>(2);
        a = SceneObject::Create("A", root->GetTransform());
        a->AddComponent<Marker>(3);
        a1 = SceneObject::Create("A1", a->GetTransform());
        a1->AddComponent<Marker>(4);
        b = SceneObject::Create("B", root->GetTransform());
        b->AddComponent<Marker>(5);
        b1 = SceneObject::Create("B1", b->GetTransform());
        b1->AddComponent<Marker>(6);
        // Switching off b also makes b1 inactive in the tree, although b1's own flag stays on.
        // That is why 5 and 6 drop out together.
        b->SetActive(false);
        c = SceneObject::Create("C", root->GetTransform());
        c->AddComponent<Marker>(7);
    }

    // Plain pointers that do not own their objects. After a test destroys a, neither a nor a1 may
    // be used.
    SceneObject *root, *a, *a1, *b, *b1, *c;
};

TEST_F(LookupTest, ByClassAndByInterfaceInComponentOrder) {
    // Markers 1 and 2 both match on the root, and the one added first answers.
    EXPECT_EQ(root->GetComponent<IMarked>()->Mark(), 1);
    EXPECT_NE(root->GetComponent<Other>(), nullptr);
    EXPECT_EQ(Marks(root->GetComponents<IMarked>()), (std::vector<int>{1, 2}));
    EXPECT_EQ(a->GetComponent<Other>(), nullptr);
    EXPECT_EQ(root->GetComponent<Engine::Transform>(), &root->GetTransform());
}

TEST_F(LookupTest, ChildrenFormsWalkPreOrderAndSkipInactiveUnlessAsked) {
    EXPECT_EQ(Marks(root->GetComponentsInChildren<IMarked>()), (std::vector<int>{1, 2, 3, 4, 7}));
    EXPECT_EQ(Marks(root->GetComponentsInChildren<IMarked>(true)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // The starting object gets no exception: b is inactive itself, so nothing is found unless
    // inactive objects are asked for.
    EXPECT_EQ(b->GetComponentInChildren<IMarked>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<IMarked>(true)->Mark(), 5);
    EXPECT_EQ(a->GetComponentInChildren<IMarked>()->Mark(), 3);
}

TEST_F(LookupTest, ParentFormStartsAtTheObject) {
    EXPECT_EQ(a1->GetComponentInParent<IMarked>()->Mark(), 4);
    // Neither a1 nor a has an Other, so the search climbs two levels to the root.
    EXPECT_EQ(a1->GetComponentInParent<Other>(), root->GetComponent<Other>());
    // Inactive objects on the way are passed over, active ancestors still answer.
    EXPECT_EQ(b1->GetComponentInParent<IMarked>()->Mark(), 1);
    // With inactive objects included, b1 is no longer passed over and answers with its own 6.
    EXPECT_EQ(b1->GetComponentInParent<IMarked>(true)->Mark(), 6);
}

TEST_F(LookupTest, RuntimeTypeFormsMatchTheTemplateForms) {
    const Engine::ComponentTest isOther = &Engine::IsComponentOf<Other>;
    EXPECT_EQ(root->GetComponent(isOther), root->GetComponent<Other>());
    EXPECT_EQ(a1->GetComponentInParent(isOther), root->GetComponent<Other>());
    // Starts with a null entry. The size of exactly 7 below shows that the list was cleared, as
    // appending would give 8.
    std::vector<Component*> found{nullptr};
    root->GetComponentsInChildren(&Engine::IsComponentOf<IMarked>, true, found);
    EXPECT_EQ(found.size(), 7u);
    // Index 1 is the first marker, because the object's transform comes before the components
    // added to it.
    EXPECT_EQ(root->GetComponentInChildren(&Engine::IsComponentOf<Marker>), root->ComponentAt(1));
}

TEST_F(LookupTest, ListFormsClearTheCallersList) {
    // The nulls would crash Marks if either call appended to the list instead of clearing it.
    std::vector<IMarked*> found{nullptr, nullptr, nullptr};
    a1->GetComponents(found);
    EXPECT_EQ(Marks(found), (std::vector<int>{4}));
    a1->GetComponentsInChildren(false, found);
    EXPECT_EQ(Marks(found), (std::vector<int>{4}));
}

TEST_F(LookupTest, FindComponentsTakesActiveObjectsInCreationOrder) {
    // Created after the whole tree, so 8 must come last. Keeping it across loads must not hide it
    // from the search.
    Marker* kept = SceneObject::Create("Kept")->AddComponent<Marker>(8);
    Engine::Scenes::KeepAcrossLoads(kept->Owner());
    root->GetComponent<Marker>()->SetEnabled(false); // disabled behaviours are still found
    Engine::Templates::Register("Other/Template", [](SceneObject& t) { t.AddComponent<Marker>(9); });
    // The lookup makes the template exist. Without it, the missing 9 below would prove nothing.
    ASSERT_NE(Engine::Templates::Find("Other/Template"), nullptr);

    EXPECT_EQ(Marks(Engine::FindComponents<IMarked>()), (std::vector<int>{1, 2, 3, 4, 7, 8}));
    EXPECT_EQ(Engine::FindComponent<IMarked>()->Mark(), 1);
    std::vector<Component*> others;
    Engine::FindComponents(&Engine::IsComponentOf<Other>, others);
    EXPECT_EQ(others.size(), 1u);

    // Destroying a takes its child a1 along, so 3 and 4 both vanish at once, without a step in
    // between.
    Engine::DestroyNow(a);
    EXPECT_EQ(Marks(Engine::FindComponents<IMarked>()), (std::vector<int>{1, 2, 7, 8}));
}

TEST_F(LookupTest, LookupsWorkOnTemplatesOutsideEveryScene) {
    Engine::Templates::Register("GUI/Panel", [](SceneObject& t) {
        t.AddComponent<Marker>(1);
        SceneObject* child = SceneObject::Create("Child", t.GetTransform());
        child->AddComponent<Marker>(2);
        child->SetActive(false);
    });
    SceneObject* panel = Engine::Templates::Find("GUI/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsTemplate());
    EXPECT_FALSE(panel->GetScene().IsValid());
    EXPECT_EQ(Marks(panel->GetComponentsInChildren<IMarked>(true)), (std::vector<int>{1, 2}));
}

struct LayerCase {
    int layer;
    const char* name;
};

TEST_F(LookupTest, LayerNameTable) {
    Engine::Layers::SetName(8, "Player");
    Engine::Layers::SetName(31, "Last");
    // Layer 3 is valid but has no name, while -1 and 32 lie just outside the range. All three
    // answer with an empty string.
    for (const LayerCase& c : {LayerCase{0, "Default"}, LayerCase{8, "Player"}, LayerCase{31, "Last"},
                               LayerCase{3, ""}, LayerCase{-1, ""}, LayerCase{32, ""}}) {
        EXPECT_EQ(Engine::Layers::LayerToName(c.layer), c.name) << c.layer;
    }
    // The reverse lookup is case-sensitive. An empty name gives -1 instead of matching the first
    // unnamed layer.
    for (const LayerCase& c : {LayerCase{8, "Player"}, LayerCase{0, "Default"}, LayerCase{-1, "Nobody"},
                               LayerCase{-1, ""}, LayerCase{-1, "player"}}) {
        EXPECT_EQ(Engine::Layers::NameToLayer(c.name), c.layer) << c.name;
    }
    // An unknown name adds no bit. The shifts are unsigned because bit 31 is the sign bit of an
    // int; the finished mask is the negative number -2147483392.
    EXPECT_EQ(Engine::Layers::MaskOf({"Player", "Last", "Nobody"}), static_cast<int>((1u << 8) | (1u << 31)));

    root->SetLayer(8);
    // One past the last layer: the call is refused with an error and the 8 set before stays.
    root->SetLayer(32);
    EXPECT_EQ(root->Layer(), 8);
    EXPECT_TRUE(Engine::Log::Contains("0..31", Engine::LogLevel::Error));
}

} // namespace
