/*
 * Small scene trees are built by hand and searched, walked or changed through the object helpers,
 * and the results are compared by pointer. HierarchyTest supplies a fixed chain with a Marker at
 * its top, while the other tests build the tree they need. Many helpers differ just in where they
 * start, at the object itself or at its parent, so most checks ask from several levels. Tests that
 * destroy components step the host before looking at the result.
 */
#include "ExternalShared/runtime/helpers/GameObjectExtension.h"

#include "HelperFixture.h"

#include "Engine/objects/Templates.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace HelperTests;
using namespace Vexo::Extensions::GameObjectExtension;
using Engine::SceneObject;
using Engine::Transform;

// a (Marker) > b > c, beside an unrelated root.
class HierarchyTest : public HelperTest {
protected:
    void SetUp() override {
        // The base set-up runs first because the objects below are created in the engine it
        // prepares.
        HelperTest::SetUp();
        a = Root("a");
        a->AddComponent<Marker>();
        b = Child("b", a);
        c = Child("c", b);
        loose = Root("loose");
    }
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    SceneObject* c = nullptr;
    SceneObject* loose = nullptr;
};

TEST_F(HierarchyTest, DepthCountsTwoPerAncestor) {
    EXPECT_EQ(Depth(*a), 0);
    EXPECT_EQ(Depth(*b), 2);
    EXPECT_EQ(Depth(*c), 4);
    // The second argument is the starting count: c has two ancestors, so 1 + 2 * 2 = 5.
    EXPECT_EQ(Depth(*c, 1), 5);
}

TEST_F(HierarchyTest, ParentOfTypeLooksOnlyAboveTheObject) {
    EXPECT_EQ(FindParentOfType<Marker>(c), a);
    EXPECT_EQ(FindParentOfType<Marker>(a), nullptr); // carries it itself, but has no parent
    EXPECT_EQ(FindParentOfType<Marker>(loose), nullptr);
    EXPECT_EQ(FindParentOfType<Marker>(nullptr), nullptr);
}

TEST_F(HierarchyTest, GameObjectParentOfTypeAnswersTheChildOnThePath) {
    // The answer is the object just below the carrier. From c the walk reaches b, whose parent a
    // has the Marker, so b is returned.
    EXPECT_EQ(FindGameObjectParentOfType<Marker>(c), b);
    EXPECT_EQ(FindGameObjectParentOfType<Marker>(b), b);
    // With no parent to ask, a root that carries the component is answered itself; loose, a root
    // without it, gives null.
    EXPECT_EQ(FindGameObjectParentOfType<Marker>(a), a);
    EXPECT_EQ(FindGameObjectParentOfType<Marker>(loose), nullptr);
}

TEST_F(HelperTest, ParentWithNameMatchesSubstringsFromTheObjectUp) {
    SceneObject* panel = Root("MainPanel");
    SceneObject* button = Child("Button", panel);
    EXPECT_EQ(FindParentWithName(panel, "Panel"), panel);
    EXPECT_EQ(FindParentWithName(button, "Panel"), panel);
    EXPECT_EQ(FindParentWithName(button, "Butt"), button);
    try {
        FindParentWithName(button, "Dialog");
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& error) {
        // The name at the end is that of the object the search began at, not of the root where it
        // gave up.
        EXPECT_STREQ(error.what(), "No Dialogfound in parents name. Button");
    }
}

TEST_F(HelperTest, FirstChildByNameLetsALaterDirectChildReplaceADeepMatch) {
    // r > [x > [target(deep)], y > [target(not searched)], target(direct, last)]
    SceneObject* r = Root("r");
    SceneObject* x = Child("x", r);
    SceneObject* deep = Child("target", x);
    SceneObject* y = Child("y", r);
    Child("target", y);
    // With two nested matches the first branch wins: x is searched before y, so its target is the
    // answer.
    EXPECT_EQ(GetFirstChildByNameRecursive(r->GetTransform(), "target"), &deep->GetTransform());
    SceneObject* direct = Child("target", r);
    // A match found deep inside x does not end the loop over r's own children. Their names are
    // still compared, so the direct child added last takes over.
    EXPECT_EQ(GetFirstChildByNameRecursive(r->GetTransform(), "target"), &direct->GetTransform());
    EXPECT_EQ(GetFirstChildByNameRecursive(r->GetTransform(), "Target"), nullptr); // case-sensitive
    // The start object's own name does not count, and deep has no children to look at.
    EXPECT_EQ(GetFirstChildByNameRecursive(deep->GetTransform(), "target"), nullptr);
}

TEST_F(HierarchyTest, WalksVisitParentsBeforeChildren) {
    SceneObject* b2 = Child("b2", a);
    // Being inactive must not hide b2 from the walk or from the layer change below.
    b2->SetActive(false);
    std::vector<std::string> order;
    ForEach(a->GetTransform(), [&order](Transform& t) { order.push_back(t.Owner().Name()); });
    // Depth first: b's whole branch is finished before its sibling b2 is visited.
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "b2"}));

    SetLayerRecursively(a, 5);
    for (SceneObject* object : {a, b, c, b2})
        EXPECT_EQ(object->Layer(), 5) << object->Name();
    EXPECT_EQ(loose->Layer(), 0);
    SetLayerRecursively(nullptr, 5); // harmless
}

TEST_F(HierarchyTest, LookUpsUpTheTreeWithAndWithoutTheObjectItself) {
    // A second Marker at the bottom tells the two look-ups apart: one that includes c stops at it,
    // one that starts above c reaches a's.
    Marker* own = c->AddComponent<Marker>();
    Marker* top = a->GetComponent<Marker>();
    EXPECT_EQ(GetComponentInParentOrSelf<Marker>(c), own);
    EXPECT_EQ(GetComponentInParentOrSelf<Marker>(b), top);
    EXPECT_EQ(GetComponentInParentOrSelf<Marker>(nullptr), nullptr);
    EXPECT_EQ(GetComponentInParents<Marker>(*c), top);
    EXPECT_EQ(GetComponentInParents<Marker>(*a), nullptr);
    EXPECT_EQ(GetComponentInParentOrSelf<Other>(c), nullptr);

    Thing* thing = b->AddComponent<Thing>();
    // IThing is not a component type, so the look-up has to test what a component implements. From
    // c it climbs to b, while GetInterface asks one object alone.
    EXPECT_EQ(GetInterfaceInParentOrSelf<IThing>(c), thing);
    EXPECT_EQ(GetInterface<IThing>(*b), thing);
    EXPECT_EQ(GetInterface<IThing>(*c), nullptr);
}

TEST_F(HelperTest, ImmediateChildrenSkipGrandchildrenAndInactiveUnlessAsked) {
    SceneObject* r = Root("r");
    r->AddComponent<Marker>(); // the object itself is not a child
    Marker* first = Child("c1", r)->AddComponent<Marker>();
    SceneObject* sleeping = Child("c2", r);
    Marker* hidden = sleeping->AddComponent<Marker>();
    // The grandchild's Marker is missing from both lists below, even when inactive objects are
    // asked for.
    Child("g", sleeping)->AddComponent<Marker>();
    sleeping->SetActive(false);
    Marker* last = Child("c3", r)->AddComponent<Marker>();

    // Results follow child order, so the single-result form gives the first entry of this list.
    EXPECT_EQ(GetComponentsInImmmediateChildren<Marker>(*r), (std::vector<Marker*>{first, last}));
    EXPECT_EQ(GetComponentsInImmmediateChildren<Marker>(*r, true),
              (std::vector<Marker*>{first, hidden, last}));
    EXPECT_EQ(GetComponentInImmmediateChildren<Marker>(*r), first);
    EXPECT_EQ(GetComponentInImmmediateChildren<Other>(*r), nullptr);
}

TEST_F(HelperTest, ComponentsInATemplateIncludeInactiveChildren) {
    Engine::Templates::Register("Test/Row", [](SceneObject& root) {
        root.AddComponent<Marker>();
        SceneObject* off = SceneObject::Create("off", root.GetTransform());
        off->SetActive(false);
        SceneObject::Create("inner", off->GetTransform())->AddComponent<Marker>();
        // Added after inner's Marker, yet expected before it: the result follows the hierarchy,
        // parent before child, and not the order of creation.
        off->AddComponent<Marker>();
        SceneObject::Create("plain", root.GetTransform());
    });
    SceneObject* row = Engine::Templates::Find("Test/Row");
    ASSERT_NE(row, nullptr);
    Transform& off = *row->GetTransform().GetChild(0);
    std::vector<Marker*> expected = {row->GetComponent<Marker>(), off.Owner().GetComponent<Marker>(),
                                     off.GetChild(0)->Owner().GetComponent<Marker>()};
    EXPECT_EQ(FindComponentsInPrefab<Marker>(row->GetTransform()), expected);

    std::vector<Marker*> list;
    // This form takes the component type from the list and starts below the root, leaving the
    // Markers of off and inner.
    EXPECT_EQ(FindComponentsInPrefab(list, row->GetTransform()).size(), 2u); // without the root's own
}

TEST_F(HelperTest, CastOrGetOrAddComponent) {
    SceneObject* object = Root("o");
    Marker* added = CastOrGetOrAddComponent<Marker>(*object);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(CastOrGetOrAddComponent<Marker>(*object), added);
    // A null candidate is treated like no candidate: the Marker already there is returned and no
    // second one is added.
    EXPECT_EQ(CastOrGetOrAddComponent<Marker>(*object, nullptr), added);
    EXPECT_EQ(CastOrGetOrAddComponent<Marker>(*object, added), added);

    Other* wrong = object->AddComponent<Other>();
    // A Ref compares equal to null once its component is destroyed, which a raw pointer could not
    // show.
    Engine::Ref<Other> wrongRef(wrong);
    // A candidate of the wrong type is swapped for a new Marker. The existing Marker is not
    // reused, so the object ends with two.
    Marker* replacement = CastOrGetOrAddComponent<Marker>(*object, wrong);
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, added);
    // One frame is run before the check, so a destruction put off until the frame's end has
    // happened too.
    host->Step(0.0f);
    EXPECT_EQ(wrongRef, nullptr);
    EXPECT_EQ(object->GetComponents<Marker>().size(), 2u);
}

TEST_F(HierarchyTest, DestroyAndAddInParent) {
    Marker* top = a->GetComponent<Marker>();
    Engine::Ref<Marker> topRef(top);
    TryDestroyComponent<Other>(a); // absent: nothing
    TryDestroyComponent<Marker>(a);
    host->Step(0.0f);
    EXPECT_EQ(topRef, nullptr);

    Other* other = b->AddComponent<Other>();
    Engine::Ref<Other> otherRef(other);
    // The component alone is enough here: it is destroyed although no object is passed.
    TryDestroyComponent(nullptr, other);
    host->Step(0.0f);
    EXPECT_EQ(otherRef, nullptr);
    TryDestroyComponent(b, nullptr); // harmless

    Other* inParent = AddComponentInParent<Other>(c->GetTransform());
    ASSERT_NE(inParent, nullptr);
    // The new component lands on the direct parent b, not on the root; a root has no parent, so
    // the next call adds nothing and returns null.
    EXPECT_EQ(&inParent->Owner(), b);
    EXPECT_EQ(AddComponentInParent<Other>(a->GetTransform()), nullptr);
}

} // namespace
