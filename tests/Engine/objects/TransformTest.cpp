/*
 * Checks placement in the object tree: the conversion between local and world values, parenting,
 * sibling order, turning towards a target, and rectangles laid out by anchors and pivot. The
 * fixture's parent is moved, turned and scaled at once, so a conversion that skips a part or
 * applies it in the wrong order gives a visibly different result. Most world values are compared
 * with a small tolerance because they pass through a rotation. The rectangle tests use simple
 * sizes and compare exactly.
 */
#include "Engine/HostTestSupport.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/Transform.h"
#include "Engine/scenes/Scenes.h"

using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;
using HostTests::HostTest;

namespace {

// Compares each axis on its own with a tolerance of 0.0001, since a quaternion made from 90
// degrees does not give exact zeros and ones.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public HostTest {
protected:
    // parent: at (10, 0, 0), turned 90 degrees about y, scale 2; child below it.
    void SetUp() override {
        HostTest::SetUp();
        // The transform belongs to its object, so keeping its address is enough for as long as
        // that object lives.
        parent = &SceneObject::Create("Parent")->GetTransform();
        parent->SetLocalPosition({10.0f, 0.0f, 0.0f});
        parent->SetLocalRotation(Quaternion::FromAxisAngle(90.0f, Vector3::Up()));
        parent->SetLocalScale({2.0f, 2.0f, 2.0f});
        child = &SceneObject::Create("Child", *parent)->GetTransform();
        child->SetLocalPosition({1.0f, 0.0f, 0.0f});
    }
    Transform* parent;
    Transform* child;
};

TEST_F(TransformTest, WorldValuesGoThroughTheWholeParentChain) {
    // Local +x of a parent turned 90 degrees about y points along world -z.
    ExpectNear(child->Position(), {10.0f, 0.0f, -2.0f});
    // The child's own scale was never set, so the 2 comes from the parent alone.
    ExpectNear(child->WorldScale(), {2.0f, 2.0f, 2.0f});
    // The same turn carries local +z to world +x.
    ExpectNear(child->Forward(), {1.0f, 0.0f, 0.0f});

    Transform* grandchild = &SceneObject::Create("Grandchild", *child)->GetTransform();
    grandchild->SetLocalPosition({0.0f, 0.0f, 1.0f});
    // The step of 1 along local z is doubled and turned to (2, 0, 0), then added to the child's
    // (10, 0, -2).
    ExpectNear(grandchild->Position(), {12.0f, 0.0f, -2.0f});
    ExpectNear(grandchild->ToLocalPoint(grandchild->Position()), {0.0f, 0.0f, 0.0f});
    // The way back: subtracting the parent's position leaves (2, 0, -2), undoing the turn gives
    // (2, 0, 2), and dividing by the scale of 2 gives (1, 0, 1).
    ExpectNear(parent->ToLocalPoint({12.0f, 0.0f, -2.0f}), {1.0f, 0.0f, 1.0f});
}

TEST_F(TransformTest, SettingTheWorldPositionAndRotationSolvesTheLocalOnes) {
    child->SetPosition({10.0f, 4.0f, 0.0f});
    // The target is 4 above the parent, and the parent's scale of 2 halves that to a local 2.
    ExpectNear(child->LocalPosition(), {0.0f, 2.0f, 0.0f});
    child->SetRotation(Quaternion::Identity());
    ExpectNear(child->Forward(), Vector3::Forward());
    // To face world forward below a parent turned by 90 degrees, the local rotation must be the
    // opposite turn, which carries +z to -x.
    ExpectNear(child->LocalRotation() * Vector3::Forward(), Vector3::Left());
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
    Transform* loose = &SceneObject::Create("Loose")->GetTransform();
    loose->SetLocalPosition({10.0f, 0.0f, -2.0f});
    // Keeping the world placement means solving all local values again. The scale becomes 0.5,
    // because 0.5 times the parent's 2 gives the old size of 1.
    loose->SetParent(parent, true);
    ExpectNear(loose->Position(), {10.0f, 0.0f, -2.0f});
    ExpectNear(loose->LocalPosition(), {1.0f, 0.0f, 0.0f});
    ExpectNear(loose->LocalScale(), {0.5f, 0.5f, 0.5f});

    Transform* other = &SceneObject::Create("Other")->GetTransform();
    other->SetLocalPosition({1.0f, 0.0f, 0.0f});
    // Keeping the local values lets the object jump in the world, from (1, 0, 0) to (10, 0, -2).
    other->SetParent(parent, false);
    ExpectNear(other->LocalPosition(), {1.0f, 0.0f, 0.0f});
    ExpectNear(other->Position(), {10.0f, 0.0f, -2.0f});

    // With no parent, local and world are the same, so the kept world position turns up as the
    // local one.
    other->SetParent(nullptr, true);
    ExpectNear(other->LocalPosition(), {10.0f, 0.0f, -2.0f});
    EXPECT_EQ(other->Parent(), nullptr);
    // The fixture's child and loose remain, and other has left the list.
    EXPECT_EQ(parent->ChildCount(), 2u);
}

TEST_F(TransformTest, ParentingUnderAnOwnDescendantIsRefused) {
    // Allowing this would close a loop in the tree, and a walk up the parents would not end. The
    // refusal must leave both links as they were.
    parent->SetParent(child);
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_TRUE(Engine::Log::Contains("descendant", Engine::LogLevel::Error));
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndSiblingIndexMovesThem) {
    Transform* second = &SceneObject::Create("Second", *parent)->GetTransform();
    Transform* third = &SceneObject::Create("Third", *parent)->GetTransform();
    // The order child, second, third becomes third, child, second, so second keeps index 2 while
    // child moves up to 1.
    third->MoveToFirst();
    EXPECT_EQ(parent->GetChild(0), third);
    EXPECT_EQ(parent->GetChild(1), child);
    EXPECT_EQ(second->SiblingIndex(), 2);
    EXPECT_EQ(parent->FindChild("Second"), second);
    EXPECT_EQ(parent->FindChild("Nobody"), nullptr);
    // An index past the end answers null, just like a name that is not found.
    EXPECT_EQ(parent->GetChild(7), nullptr);
    EXPECT_TRUE(second->IsChildOf(*parent));
    EXPECT_EQ(&third->Root(), parent);

    std::vector<SceneObject*> roots;
    Engine::Scenes::Active().CollectRoots(roots);
    // Of the four objects, only the one without a parent counts as a root of the scene.
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0], &parent->Owner());
}

TEST_F(TransformTest, LookAtTurnsForwardTowardsTheTarget) {
    Transform* eye = &SceneObject::Create("Eye")->GetTransform();
    eye->SetPosition({0.0f, 0.0f, 0.0f});
    eye->LookAt({0.0f, 0.0f, -5.0f});
    ExpectNear(eye->Forward(), Vector3::Back());
    eye->LookAt({0.0f, 0.0f, 0.0f}); // its own position: no direction, no change
    ExpectNear(eye->Forward(), Vector3::Back());
}

TEST_F(TransformTest, RectangleTransformPlacesItsRectangleByAnchorsAndPivot) {
    SceneObject* canvas = SceneObject::Create("Canvas", Engine::TransformKind::Rect);
    Engine::RectangleTransform* canvasRect = canvas->GetRectangleTransform();
    ASSERT_NE(canvasRect, nullptr);
    canvasRect->SetSizeDelta({800.0f, 600.0f});
    SceneObject* panel = SceneObject::Create("Panel", canvas->GetTransform(), Engine::TransformKind::Rect);
    Engine::RectangleTransform* rect = panel->GetRectangleTransform();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    // With anchors at opposite corners the size is the parent's size plus this delta: 800 - 20 =
    // 780 and 600 - 20 = 580.
    rect->SetSizeDelta({-20.0f, -20.0f});
    EXPECT_EQ(rect->Size(), (Vector2{780.0f, 580.0f}));
    // The rectangle is measured from its pivot in the middle, so the left edge lies at half of 780
    // to the left.
    EXPECT_EQ(rect->GetRect().x, -390.0f);

    // Moves only the lower left corner. The bottom margin grows from 10 to 20, which takes 10 off
    // the height, while the left margin already was 10.
    rect->SetOffsetMin({10.0f, 20.0f});
    EXPECT_EQ(rect->OffsetMin(), (Vector2{10.0f, 20.0f}));
    EXPECT_EQ(rect->Size(), (Vector2{780.0f, 570.0f}));
    rect->SetAnchoredPosition({5.0f, 0.0f});
    EXPECT_EQ(rect->AnchoredPosition(), (Vector2{5.0f, 0.0f}));
    // A rectangle transform takes the place of the plain one, so a lookup by the base type finds
    // it too.
    EXPECT_EQ(panel->GetComponent<Engine::Transform>(), rect);
    EXPECT_EQ(SceneObject::Create("Plain")->GetRectangleTransform(), nullptr);
}

// A stretched rectangle built with no parent has no size; under a parent it takes the parent's
// size, and what is placed in it keeps its anchored position (and so its place at the edges).
// Moving a corner by its offset carries the children along the same way.
TEST_F(TransformTest, ChildrenKeepTheirAnchoredPositionWhenTheirRectangleIsResized) {
    SceneObject* canvas = SceneObject::Create("Canvas", Engine::TransformKind::Rect);
    canvas->GetRectangleTransform()->SetSizeDelta({800.0f, 600.0f});
    SceneObject* panel = SceneObject::Create("Panel", Engine::TransformKind::Rect);
    Engine::RectangleTransform* rect = panel->GetRectangleTransform();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    SceneObject* board = SceneObject::Create("Board", panel->GetTransform(), Engine::TransformKind::Rect);
    Engine::RectangleTransform* boardRect = board->GetRectangleTransform();
    // Hung from the middle of the panel's top edge by its own top edge, so an anchored y of -12
    // means 12 below that edge.
    boardRect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    boardRect->SetPivot({0.5f, 1.0f});
    boardRect->SetAnchoredPosition({0.0f, -12.0f});

    // Both ways of parenting must end in the same layout. The second round also takes the panel
    // out of the canvas first, so shrinking back to no size is covered as well.
    for (const bool keepWorld : {false, true}) {
        SCOPED_TRACE(keepWorld ? "world kept" : "local kept");
        panel->GetTransform().SetParent(nullptr, keepWorld);
        EXPECT_EQ(rect->Size(), (Vector2{0.0f, 0.0f}));
        EXPECT_EQ(boardRect->AnchoredPosition(), (Vector2{0.0f, -12.0f}));
        panel->GetTransform().SetParent(&canvas->GetTransform(), keepWorld);
        EXPECT_EQ(rect->Size(), (Vector2{800.0f, 600.0f}));
        EXPECT_EQ(boardRect->AnchoredPosition(), (Vector2{0.0f, -12.0f}));
        // The panel's top edge is now 300 above its middle, and 12 below that is 288.
        EXPECT_EQ(board->GetTransform().LocalPosition().y, 288.0f);
    }

    rect->SetOffsetMax({0.0f, -100.0f});
    EXPECT_EQ(boardRect->AnchoredPosition(), (Vector2{0.0f, -12.0f}));
    // Lowering the top by 100 leaves a height of 500, so the board sits at 250 - 12 = 238 from the
    // panel's new middle.
    EXPECT_EQ(board->GetTransform().LocalPosition().y, 238.0f);
    rect->SetOffsetMin({0.0f, 100.0f});
    EXPECT_EQ(boardRect->AnchoredPosition(), (Vector2{0.0f, -12.0f}));
    // Raising the bottom by 100 leaves 400. The top edge has not moved, but the middle has, which
    // gives 200 - 12 = 188.
    EXPECT_EQ(board->GetTransform().LocalPosition().y, 188.0f);
}

} // namespace
