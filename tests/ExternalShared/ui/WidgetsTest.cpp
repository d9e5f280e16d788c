// Buttons and small widgets.

#include "UiFrameworkSupport.h"

#include "Engine/objects/Transform.h"
#include "Engine/render/Drawing.h"
#include "Engine/ui/EventRouter.h"
#include "Engine/ui/InterfaceGroup.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/ui/input/SharedEventSystem.h"
#include "ExternalShared/ui/input/UIRaycastReceiver.h"
#include "ExternalShared/ui/widgets/ButtonAnimator.h"
#include "ExternalShared/ui/widgets/ButtonGroup.h"
#include "ExternalShared/ui/widgets/MultiHorizontalLayoutGroup.h"
#include "ExternalShared/ui/widgets/OpaqueImage.h"
#include "ExternalShared/ui/widgets/OpaqueRendererPool.h"
#include "ExternalShared/ui/widgets/PopUpButton.h"
#include "ExternalShared/ui/widgets/ProgressBar.h"
#include "ExternalShared/ui/widgets/UIExtension.h"

namespace UiFrameworkTests {
namespace {

using Vexo::UI::UIExtension;

// Fixture that puts an event system and an overlay canvas on top of the base fixture's runtime.
// The base SetUp has to run first, because it creates the fresh runtime and sets the 1366 x 768
// screen that the rest builds on. Tests then parent their boxes to this canvas, and box
// coordinates count from its bottom-left corner.
class WidgetsTest : public UiFrameworkTest {
protected:
    void SetUp() override {
        UiFrameworkTest::SetUp();
        Vexo::UI::SharedEventSystem::Initilize();
        canvas = Vexo::UI::OverlayCanvas::Get(1000, false, true);
    }
    Engine::Surface* canvas = nullptr;
};

// Each case builds the chain Outer > Middle > Plain > Leaf and asks about the leaf. Plain and Leaf
// carry no group, so the answer has to come from further up: first Middle, then Outer unless
// Middle ignores its parents.
TEST_F(WidgetsTest, GroupInteractivityClimbsUntilAGroupSaysNoOrIgnoresItsParents) {
    // outer interactable, middle (interactable, ignores parents), leaf expected
    struct Case {
        bool outer, middle, ignore, expected;
    };
    // Outer false with middle true gives false when the climb reaches Outer, but true once Middle
    // ignores its parents and ends the climb. The last case shows that ignoring parents does not
    // rescue a group that is itself switched off.
    for (const Case& c : {Case{true, true, false, true}, Case{false, true, false, false},
                          Case{false, true, true, true}, Case{true, false, false, false},
                          Case{true, false, true, false}}) {
        Engine::RectangleTransform* outer = Box(canvas->GetTransform(), 0, 0, 100, 100, "Outer");
        Engine::RectangleTransform* middle = Box(outer->GetTransform(), 0, 0, 100, 100, "Middle");
        Engine::RectangleTransform* plain = Box(middle->GetTransform(), 0, 0, 100, 100, "Plain");
        Engine::RectangleTransform* leaf = Box(plain->GetTransform(), 0, 0, 100, 100, "Leaf");
        outer->Owner().AddComponent<Engine::InterfaceGroup>()->SetInteractable(c.outer);
        auto* group = middle->Owner().AddComponent<Engine::InterfaceGroup>();
        group->SetInteractable(c.middle);
        group->SetIgnoreParentGroups(c.ignore);
        // The flags print as digits on failure, so "011" means outer off, middle on, parents
        // ignored.
        EXPECT_EQ(UIExtension::IsCanvasGroupInteractable(leaf->GetTransform()), c.expected)
            << c.outer << c.middle << c.ignore;
    }
}

// Scale() is the progress of the growth, from 0 towards 1, while the transform's local scale is
// what appears on screen. The test checks the first during growth and the second during the pulse
// and after deselection.
TEST_F(WidgetsTest, AButtonAnimatorGrowsInSixFramesThenPulses) {
    Engine::Image* image = ImageBox(canvas->GetTransform(), 100, 100, 100, 50);
    image->Owner().AddComponent<Engine::PushButton>();
    auto* animator = image->Owner().AddComponent<Vexo::UI::ButtonAnimator>();
    Frame();
    animator->OnSelect();
    // Each frame adds a sixth: 0.5 after frame 3, about 0.833 after frame 5. The sixth frame,
    // which completes the growth, falls in the two frames run after this loop, so the pulse is
    // measured only once growth is over.
    for (int i = 1; i <= 5; ++i) {
        Frame();
        EXPECT_NEAR(animator->Scale(), i / 6.0f, 1e-4f) << i;
    }
    Frames(2);
    // The starting values lie outside the expected range on the wrong sides, so the first sample
    // replaces both. The 120 frames cover two seconds of pulsing.
    float low = 10.0f, high = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Frame();
        low = std::min(low, image->GetTransform().LocalScale().x);
        high = std::max(high, image->GetTransform().LocalScale().x);
    }
    EXPECT_GE(low, 1.04f - 1e-3f);
    EXPECT_LE(high, 1.06f + 1e-3f);
    // The two bounds above would also accept a scale resting at 1.05. Requiring a spread above
    // 0.015, out of the 0.02 available, proves that it moves.
    EXPECT_GT(high - low, 0.015f);
    animator->OnDeselect();
    Frames(10);
    EXPECT_FLOAT_EQ(image->GetTransform().LocalScale().x, 1.0f);
}

// The group sits on the parent, not on the button. It is closed first before a select and then
// before a deselect, so both directions are checked separately.
TEST_F(WidgetsTest, AButtonUnderAClosedGroupNeitherGrowsNorShrinks) {
    Engine::RectangleTransform* holder = Box(canvas->GetTransform(), 0, 0, 400, 400, "Holder");
    auto* group = holder->Owner().AddComponent<Engine::InterfaceGroup>();
    Engine::Image* image = ImageBox(holder->GetTransform(), 100, 100, 100, 50);
    auto* animator = image->Owner().AddComponent<Vexo::UI::ButtonAnimator>();
    Frame();
    group->SetInteractable(false);
    animator->OnSelect();
    Frames(10);
    // Ten frames are more than the six a full growth needs, so a zero here means growth was
    // blocked, not merely slow.
    EXPECT_FLOAT_EQ(animator->Scale(), 0.0f);
    group->SetInteractable(true);
    animator->OnSelect();
    Frames(10);
    // The group must close before OnDeselect, since its state at that point is what is under test.
    // Ten frames are enough for an open button to return to rest, so a scale still at 0.8 or more
    // shows that it did not shrink back.
    group->SetInteractable(false);
    animator->OnDeselect();
    Frames(10);
    EXPECT_GE(animator->Scale(), 0.8f);
}

// The marker is moved through its anchors: both x anchors go to the fraction, while the y anchor
// stays at 0. The fraction 0.25 has an exact float form.
TEST_F(WidgetsTest, AProgressMarkerSitsAtItsFraction) {
    Engine::RectangleTransform* marker = Box(canvas->GetTransform(), 0, 0, 10, 10, "Marker");
    auto* bar = marker->Owner().AddComponent<Vexo::UI::ProgressBar>();
    bar->Percentage(0.25f);
    EXPECT_FLOAT_EQ(marker->AnchorMin().x, 0.25f);
    EXPECT_FLOAT_EQ(marker->AnchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(marker->AnchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(bar->Percentage(), 0.25f);
}

TEST_F(WidgetsTest, APopUpButtonGrowsWhilePressedAndShrinksAfter) {
    Engine::Image* image = ImageBox(canvas->GetTransform(), 300, 300, 100, 60);
    image->Owner().AddComponent<Vexo::UI::UIRaycastReceiver>();
    auto* button = image->Owner().AddComponent<Vexo::UI::PopUpButton>();
    int clicks = 0;
    button->AddClickListener([&] { ++clicks; });
    Frame();
    // The point is the middle of the box, which spans 300 to 400 across and 300 to 360 up. Press
    // and release use the same point, and together they must count as one click.
    touches.Down({350, 330});
    touches.Step(6);
    EXPECT_FLOAT_EQ(image->GetTransform().LocalScale().x, 1.2f);
    touches.Up({350, 330});
    touches.Step(6);
    EXPECT_FLOAT_EQ(image->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->Renderer().GetColor().g, 1.0f); // no tint for the pressed state
}

TEST_F(WidgetsTest, AButtonGroupWrapsItsNavigationAndKeepsASelection) {
    Engine::RectangleTransform* row = Box(canvas->GetTransform(), 0, 0, 600, 100, "Row");
    std::vector<Engine::PushButton*> buttons;
    for (int i = 0; i < 3; ++i)
        buttons.push_back(ImageBox(row->GetTransform(), 10 + 150.0f * i, 10, 100, 50)->Owner().AddComponent<Engine::PushButton>());
    // The row is off while the group is added and configured, so the settings are in place when
    // activation runs. No frame passes between switching on and the checks, so the links and the
    // default selection must be set up during activation itself.
    row->Owner().SetActive(false);
    auto* group = row->Owner().AddComponent<Vexo::UI::ButtonGroup>();
    group->EnableTouchDevice = true;
    group->DefaultSelection = 1;
    row->Owner().SetActive(true);
    EXPECT_EQ(buttons[0]->NavigateLeft(), buttons[2]);
    EXPECT_EQ(buttons[2]->NavigateRight(), buttons[0]);
    EXPECT_EQ(buttons[1]->NavigateLeft(), buttons[0]);
    Engine::EventRouter* router = Engine::EventRouter::Current();
    EXPECT_EQ(router->Selected(), &buttons[1]->Owner());
    EXPECT_EQ(Vexo::UI::ButtonGroup::lastInstance(), group);
    // After the router's selection is cleared, one frame must bring back button 2, the latest
    // selection, and not button 1, the default.
    group->Select(&buttons[2]->Owner());
    router->SetSelected(nullptr);
    Frame();
    EXPECT_EQ(router->Selected(), &buttons[2]->Owner());
    // Without touch-device support the group switches itself off.
    auto* off = Box(canvas->GetTransform(), 0, 0, 10, 10)->Owner().AddComponent<Vexo::UI::ButtonGroup>();
    EXPECT_FALSE(off->Enabled());
}

// Notes where each copy went.
class CountingRows : public Vexo::UI::MultiHorizontalLayoutGroup {
public:
    // One entry per copy, written "row:col=counter", with " active" added if the copy's own flag
    // is on during the callback. The expected entries lack that suffix, so copies must still be
    // off when OnNewElement sees them.
    std::vector<std::string> made;
    void OnNewElement(Engine::SceneObject& element, int row, int col, int counter) override {
        made.push_back(std::to_string(row) + ":" + std::to_string(col) + "=" + std::to_string(counter) +
                       (element.OwnActive() ? " active" : ""));
    }
};

// The column restarts in each row but the counter runs on: row 0 takes 0 to 2, so row 1 begins at
// 3.
TEST_F(WidgetsTest, RowsOfCopiesCountAcrossTheRows) {
    Engine::RectangleTransform* holder = Box(canvas->GetTransform(), 0, 0, 600, 200, "Rows");
    // The holder stays off until the template, the groups and the row sizes are set, because the
    // copies are made when it is switched on. Groups and ElementsInRows are matched by index, here
    // 3 copies for the first row and 2 for the second.
    holder->Owner().SetActive(false);
    auto* rows = holder->Owner().AddComponent<CountingRows>();
    Engine::RectangleTransform* item = Box(holder->GetTransform(), 0, 0, 40, 40, "Item");
    item->Owner().SetActive(false);
    rows->Template = &item->Owner();
    for (int r = 0; r < 2; ++r)
        rows->Groups.emplace_back(Box(holder->GetTransform(), 0, 100.0f * r, 600, 100, "Row")->Owner().AddComponent<Engine::LineLayout>());
    rows->ElementsInRows = {3, 2};
    holder->Owner().SetActive(true);
    EXPECT_EQ(rows->made, (std::vector<std::string>{"0:0=0", "0:1=1", "0:2=2", "1:0=3", "1:1=4"}));
    EXPECT_EQ(rows->Groups[0].Get()->GetTransform().ChildCount(), 3u);
    EXPECT_EQ(rows->Groups[1].Get()->GetTransform().ChildCount(), 2u);
    // The copies were inactive in the callback; after a frame the last one is active in the tree.
    Frame();
    EXPECT_TRUE(rows->Groups[1].Get()->GetTransform().GetChild(1)->Owner().ActiveInTree());
}

class OpaqueImageTest : public WidgetsTest {
protected:
    // A pool covering the whole canvas, so a renderer placed like an image draws where it is.
    Vexo::UI::OpaqueRendererPool* Pool() {
        Engine::SceneObject* object = Engine::SceneObject::Create("Pool", canvas->GetTransform(), Engine::TransformKind::Rect);
        Engine::RectangleTransform* rect = object->GetRectangleTransform();
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        return object->AddComponent<Vexo::UI::OpaqueRendererPool>();
    }
    Vexo::UI::OpaqueImage* Opaque(float x, float y, Engine::Color color) {
        auto* image = Box(canvas->GetTransform(), x, y, 40, 40, "Opaque")->Owner().AddComponent<Vexo::UI::OpaqueImage>();
        image->SetColor(color);
        return image;
    }
    // Reads back the drawn screen, so a Frame has to run first for the picture to be there.
    Engine::Color32 Pixel(int x, int y) { return host->Draw().ScreenBuffer().GetPixel32(x, y); }
};

TEST_F(OpaqueImageTest, AnImageDrawsThroughItsPooledRenderer) {
    Vexo::UI::OpaqueRendererPool* pool = Pool();
    Vexo::UI::OpaqueImage* red = Opaque(100, 100, {1, 0, 0, 1});
    Vexo::UI::OpaqueImage* blue = Opaque(300, 100, {0, 0, 1, 1});
    Frame();
    // An ASSERT, because the checks below index into this list and dereference the renderer taken
    // from it.
    ASSERT_EQ(pool->UsedRenderers.size(), 2u);
    EXPECT_TRUE(pool->UnusedRenderers.empty());
    Engine::SurfaceRenderer* pooled = red->canvasRenderer();
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled, pool->UsedRenderers[0].Get());
    EXPECT_EQ(pooled->Owner().Name(), "opaquerenderer");
    EXPECT_EQ(pooled->GetTransform().Parent(), &pool->GetTransform());
    // The pool covers the canvas, so the image's own position can be used unchanged for the pooled
    // renderer.
    EXPECT_EQ(pooled->Owner().GetRectangleTransform()->AnchoredPosition(), (Engine::Vector2{100.0f, 100.0f}));
    EXPECT_EQ(pooled->Vertices().size(), 4u);
    // The image's own renderer draws nothing; the pooled one draws the picture in its place.
    EXPECT_TRUE(red->Renderer().Vertices().empty());
    // Both points are centres of 40 x 40 boxes: 100 + 20 for red, 300 + 20 for blue.
    EXPECT_EQ(Pixel(120, 120), (Engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(320, 120), (Engine::Color32{0, 0, 255, 255}));
    EXPECT_NE(blue->canvasRenderer(), pooled);
    // Giving a renderer back changes nothing.
    EXPECT_EQ(pool->Release(pooled), nullptr);
    EXPECT_EQ(pool->UsedRenderers.size(), 2u);
    // Off: the pooled renderer is cleared.
    red->SetEnabled(false);
    Frame();
    EXPECT_TRUE(pooled->Vertices().empty());
}

TEST_F(OpaqueImageTest, WithoutAPoolOnItsCanvasAnImageDrawsNothing) {
    Vexo::UI::OpaqueImage* red = Opaque(100, 100, {1, 0, 0, 1});
    Frame();
    EXPECT_EQ(red->canvasRenderer(), nullptr);
    // Only the absence of red matters, so the test does not depend on the background colour.
    EXPECT_NE(Pixel(120, 120), (Engine::Color32{255, 0, 0, 255}));
}

} // namespace
} // namespace UiFrameworkTests
