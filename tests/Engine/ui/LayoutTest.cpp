/*
 * Checks how rectangles are placed from anchors, pivot and size, how changes are passed down the
 * tree, and in what order a frame lays out and builds. Small components stand in the tree as
 * probes: one counts the notices it receives, others write their tags into a shared list as they
 * run. That list is reached through a global pointer, which has to be set before anything is built
 * and cleared when the test's list goes. Layouts run first, from the outside in, then dirty
 * visuals build, and the mesh rewriters beside a visual change its vertices last.
 */
#include "Engine/UiTestSupport.h"
#include "Engine/ui/InterfaceGroup.h"
#include "Engine/ui/LayoutBase.h"
#include "Engine/ui/Visual.h"

#include <gmock/gmock.h>

namespace UiTests {
namespace {

using Engine::Rect;

// One placement: the values given to the child and the rectangle that must come out. The name is
// printed when a case fails.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect expected; // in the parent's local space (parent 200 x 100, pivot at its centre)
};

class RectMathsTest : public UiTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectMathsTest, AnchorsPivotAndSizePlaceTheRectangle) {
    const RectCase& c = GetParam();
    SceneObject* parent = SceneObject::Create("Parent", Engine::TransformKind::Rect);
    parent->GetRectangleTransform()->SetSizeDelta({200, 100});
    SceneObject* child = SceneObject::Create("Child", parent->GetTransform(), Engine::TransformKind::Rect);
    RectangleTransform* rect = child->GetRectangleTransform();
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetSizeDelta(c.sizeDelta);
    rect->SetAnchoredPosition(c.anchored);
    Engine::Vector3 corners[4];
    // The corners start at the bottom-left and go round, so 0 and 2 are opposite and give the
    // minimum and the maximum. The parent stays at the origin, which makes world positions equal
    // to its local ones.
    rect->GetWorldCorners(corners);
    EXPECT_EQ((Rect::FromMinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y)), c.expected)
        << c.name;
    // The centre of the rectangle is inside; a point just past its right edge is not.
    Vector2 local;
    const Vector2 centre{c.expected.x + c.expected.width / 2, c.expected.y + c.expected.height / 2};
    // Without a camera the screen point is taken as a world point, so the expected rectangle's own
    // coordinates can be passed in.
    ASSERT_TRUE(Engine::ScreenToLocal(*rect, centre, nullptr, local));
    EXPECT_TRUE(rect->ContainsLocal(local));
    ASSERT_TRUE(Engine::ScreenToLocal(*rect, {c.expected.XMax() + 1, centre.y}, nullptr, local));
    EXPECT_FALSE(rect->ContainsLocal(local));
}

// The parent spans -100 to 100 and -50 to 50. Size is the anchors' span plus sizeDelta: stretched
// with margins gives 200 - 20 by 100 - 10. The pivot lands at the anchor plus the offset: for the
// fixed height at the top, 50 - 5 puts the upper edge at 45 and the lower at 15. A pivot of 2 on a
// width of 10 puts the left edge at -20. Tests are named by index because the case names hold
// spaces and commas.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectMathsTest,
    ::testing::Values(
        RectCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {0, 0}, {-20, -10, 40, 20}},
        RectCase{"bottom-left corner, pivot bottom-left",
                 {0, 0},
                 {0, 0},
                 {0, 0},
                 {40, 20},
                 {5, 5},
                 {-95, -45, 40, 20}},
        RectCase{
            "top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {40, 20}, {0, 0}, {60, 30, 40, 20}},
        RectCase{
            "stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-90, -45, 180, 90}},
        RectCase{"stretched width, fixed height at the top",
                 {0, 1},
                 {1, 1},
                 {0.5f, 1},
                 {0, 30},
                 {0, -5},
                 {-100, 15, 200, 30}},
        RectCase{"pivot outside the rectangle",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {2, 0},
                 {10, 10},
                 {0, 0},
                 {-20, 0, 10, 10}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Counts each kind of notice apart, so a test can tell a missing notice from a repeated one.
class Watcher : public Engine::Behaviour, public Engine::RectWatcher {
public:
    int rect = 0, parent = 0, surfaces = 0, groups = 0;
    void OnRectChanged() override { ++rect; }
    void OnParentChanged() override { ++parent; }
    void OnSurfaceTreeChanged() override { ++surfaces; }
    void OnGroupsChanged() override { ++groups; }
};

TEST_F(UiTest, AResizedParentKeepsItsChildrenAnchoredAndTellsThem) {
    SceneObject* parent = SceneObject::Create("Parent", Engine::TransformKind::Rect);
    RectangleTransform* parentRect = parent->GetRectangleTransform();
    parentRect->SetSizeDelta({200, 100});
    RectangleTransform* corner = Box(parent->GetTransform(), 10, 10, 20, 20, "Corner");
    SceneObject* stretch =
        SceneObject::Create("Stretch", parent->GetTransform(), Engine::TransformKind::Rect);
    stretch->GetRectangleTransform()->SetAnchors({0, 0}, {1, 1});
    stretch->GetRectangleTransform()->SetSizeDelta({-10, -10});
    RectangleTransform* inner = Box(stretch->GetTransform(), 0, 0, 5, 5, "Inner");
    // Sits two levels below the rectangle that is resized, on a box whose own size stays the same,
    // so a notice here shows that changes travel down the whole subtree.
    Watcher* watcher = inner->Owner().AddComponent<Watcher>();
    Watcher* above = parent->AddComponent<Watcher>();

    // The parent now spans -200 to 200 and -100 to 100. The corner box lands at -200 + 10 and -100
    // + 10, and the stretched child is 400 - 10 by 200 - 10, which puts its own corner at -195,
    // -95.
    parentRect->SetSizeDelta({400, 200});
    EXPECT_EQ(corner->AnchoredPosition(), (Vector2{10, 10}));
    Engine::Vector3 corners[4];
    corner->GetWorldCorners(corners);
    EXPECT_EQ(corners[0], (Engine::Vector3{-190, -90, 0})); // still 10 from the bottom-left corner
    EXPECT_EQ(stretch->GetRectangleTransform()->Size(), (Vector2{390, 190}));
    inner->GetWorldCorners(corners);
    EXPECT_EQ(corners[0], (Engine::Vector3{-195, -95, 0})); // at the stretched child's corner
    EXPECT_EQ(watcher->rect, 1);
    EXPECT_EQ(above->rect, 1);

    SceneObject* other = SceneObject::Create("Other", Engine::TransformKind::Rect);
    stretch->GetTransform().SetParent(&other->GetTransform(), false);
    // The parent of the watched object moved, not the object itself, and it is told all the same,
    // once. The old parent hears nothing.
    EXPECT_EQ(watcher->parent, 1);
    EXPECT_EQ(watcher->surfaces, 1);
    EXPECT_EQ(above->parent, 0);
}

TEST_F(UiTest, GroupChangesReachTheSubtreeOnlyAndCombineUpToOneThatIgnoresItsParents) {
    Engine::Surface* surface = MakeSurface();
    RectangleTransform* outer = Box(surface->GetTransform(), 0, 0, 100, 100, "Outer");
    RectangleTransform* inner = Box(*outer, 0, 0, 50, 50, "Inner");
    RectangleTransform* leaf = Box(*inner, 0, 0, 10, 10, "Leaf");
    Watcher* atLeaf = leaf->Owner().AddComponent<Watcher>();
    Watcher* atSurface = surface->Owner().AddComponent<Watcher>();
    auto* outerGroup = outer->Owner().AddComponent<Engine::InterfaceGroup>();
    auto* innerGroup = inner->Owner().AddComponent<Engine::InterfaceGroup>();
    // Cleared after the set-up, so that notices from adding the groups are not counted.
    atLeaf->groups = atSurface->groups = 0;

    outerGroup->SetAlpha(0.5f);
    outerGroup->SetAlpha(0.5f); // no change, no notice
    innerGroup->SetInteractable(false);
    // One notice for the alpha and one for the interactable flag; the surface lies above both
    // groups and gets none.
    EXPECT_EQ(atLeaf->groups, 2);
    EXPECT_EQ(atSurface->groups, 0);

    struct Case {
        bool ignoreParents;
        float alpha;
        bool interactable;
    };
    // Alphas multiply up the tree, 0.5 * 0.5 = 0.25, until a group ignores its parents and its own
    // 0.5 stands alone. Interactable is false both times because the inner group itself switched
    // it off.
    for (const Case& c : {Case{false, 0.25f, false}, Case{true, 0.5f, false}}) {
        innerGroup->SetAlpha(0.5f);
        innerGroup->SetIgnoreParentGroups(c.ignoreParents);
        const Engine::InterfaceGroup::Effect effect = Engine::InterfaceGroup::Of(leaf->Owner());
        EXPECT_FLOAT_EQ(effect.alpha, c.alpha);
        EXPECT_EQ(effect.interactable, c.interactable);
    }
    innerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(Engine::InterfaceGroup::Of(leaf->Owner()).alpha, 0.5f);
}

// Records the order things were built in.
std::vector<std::string>* g_order = nullptr;

class OrderVisual : public Engine::Visual {
public:
    std::string tag;
    int builds = 0;

protected:
    // Notes the build and then lets the base class fill the stream, so the rewriters have vertices
    // to work on. g_order must point at a list by then.
    void BuildMesh(Engine::VertexStream& stream) override {
        ++builds;
        g_order->push_back(tag);
        Visual::BuildMesh(stream);
    }
};

class OrderLayout : public Engine::LayoutBase {
public:
    std::string tag;
    // The rectangle to widen by one unit in each layout run; null leaves everything as it is.
    RectangleTransform* resize = nullptr;
    void RebuildLayout() override {
        g_order->push_back(tag);
        // Sizing a child dirties the child's visual, which still builds in this frame.
        if (resize) resize->SetSizeDelta(resize->SizeDelta() + Vector2{1, 0});
    }
};

// Uses the indexed way into the stream: GetVertex fills a local vertex, so the change has to be
// written back with SetVertex.
class Doubler : public Engine::Behaviour, public Engine::MeshRewriter {
public:
    void RewriteMesh(Engine::VertexStream& stream) override {
        const int count = stream.VertexCount();
        for (int i = 0; i < count; ++i) {
            Engine::UiVertex v = stream.GetVertex(i);
            v.position.x *= 2;
            stream.SetVertex(i, v);
        }
        g_order->push_back("doubler");
    }
};

// Uses the other way in, changing the stream's vertices in place through references.
class Shifter : public Engine::Behaviour, public Engine::MeshRewriter {
public:
    void RewriteMesh(Engine::VertexStream& stream) override {
        for (Engine::UiVertex& v : stream.Vertices())
            v.position.x += 1;
        g_order->push_back("shifter");
    }
};

TEST_F(UiTest, OneRebuildPassAFrameLaysOutOuterFirstThenBuildsEachDirtyVisualOnce) {
    std::vector<std::string> order;
    // Set before the first object is made, since any build writes through it.
    g_order = &order;
    Engine::Surface* surface = MakeSurface();
    RectangleTransform* outer = Box(surface->GetTransform(), 0, 0, 100, 100, "Outer");
    RectangleTransform* inner = Box(*outer, 0, 0, 50, 50, "Inner");
    RectangleTransform* leaf = Box(*inner, 0, 0, 10, 10, "Leaf");
    auto* visual = leaf->Owner().AddComponent<OrderVisual>();
    visual->tag = "visual";
    // The inner layout is added before the outer one, so an outer-first result cannot come from
    // the order of adding.
    auto* innerLayout = inner->Owner().AddComponent<OrderLayout>();
    innerLayout->tag = "inner layout";
    innerLayout->resize = leaf;
    auto* outerLayout = outer->Owner().AddComponent<OrderLayout>();
    outerLayout->tag = "outer layout";
    leaf->Owner().AddComponent<Doubler>();
    leaf->Owner().AddComponent<Shifter>();
    host->Step(1.0f / 60.0f);
    EXPECT_THAT(order,
                ::testing::ElementsAre("outer layout", "inner layout", "visual", "doubler", "shifter"));
    // Rewriters ran in component order: doubled, then shifted.
    EXPECT_EQ(visual->Renderer().Vertices()[0].position.x, 1.0f);
    // The leaf was 10 wide and the inner layout made it 11 before the visual was built. Doubling
    // first gives 2 * 11 + 1 = 23; shifting first would give 24.
    EXPECT_EQ(visual->Renderer().Vertices()[2].position.x, 2 * 11.0f + 1);

    order.clear();
    // Three changes in one frame still lead to a single build, and the layouts stay idle because
    // no size has changed.
    visual->SetColor({1, 0, 0, 1});
    visual->SetColor({0, 1, 0, 1});
    visual->SetVerticesDirty();
    host->Step(1.0f / 60.0f);
    EXPECT_THAT(order, ::testing::ElementsAre("visual", "doubler", "shifter"));
    order.clear();
    host->Step(1.0f / 60.0f);
    EXPECT_TRUE(order.empty());
    // A visual switched off while dirty is not built, and builds again when it comes back.
    visual->SetColor({0, 0, 1, 1});
    visual->SetEnabled(false);
    host->Step(1.0f / 60.0f);
    EXPECT_TRUE(order.empty());
    visual->SetEnabled(true);
    host->Step(1.0f / 60.0f);
    EXPECT_THAT(order, ::testing::ElementsAre("visual", "doubler", "shifter"));
    // The list is a local of this test, so the global must not go on pointing at it.
    g_order = nullptr;
}

TEST_F(UiTest, ScaleFactorMakesLocalUnitsReferencePixels) {
    Engine::Surface* surface = MakeSurface(400, 200);
    surface->SetScaleFactor(2.0f);
    host->Ui().Rebuild();
    RectangleTransform* rect = surface->Owner().GetRectangleTransform();
    EXPECT_EQ(rect->Size(), (Vector2{200, 100}));
    Engine::Image* image = ImageBox(surface->GetTransform(), 10, 10, 20, 20, {1, 1, 1, 1});
    // The box covers 10 to 30 units from the surface's corner, which is 20 to 60 pixels at scale
    // 2. This point is at pixel 22, 22; the next is at 62, just past the right edge.
    EXPECT_TRUE(image->Hit({(-100 + 10 + 1) * 2 + 200.0f, (-50 + 10 + 1) * 2 + 100.0f}, nullptr));
    EXPECT_FALSE(image->Hit({(-100 + 31) * 2 + 200.0f, (-50 + 11) * 2 + 100.0f}, nullptr));
    surface->SetScaleFactor(0.0f); // refused
    EXPECT_EQ(surface->ScaleFactor(), 2.0f);
}

} // namespace
} // namespace UiTests
