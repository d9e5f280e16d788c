// Shared overlay canvases and their scaling.

#include "ExternalShared/runtime/RuntimeTestSupport.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Drawing.h"
#include "Engine/ui/EventRouter.h"
#include "Engine/ui/Raycaster.h"
#include "ExternalShared/ui/OptimizedCanvasScaler.h"
#include "ExternalShared/ui/OverlayCanvas.h"
#include "ExternalShared/ui/CanvasService.h"
#include "ExternalShared/ui/ScreenResolutionHelper.h"
#include "ExternalShared/ui/ScreenSpaceCanvas.h"
#include "ExternalShared/ui/WorldSpaceCanvasGUI.h"
#include "ExternalShared/ui/WorldSpaceCanvasScaler.h"
#include "ExternalShared/ui/input/SharedEventSystem.h"
#include "ExternalShared/ui/input/UIGraphicRaycaster.h"
#include "Engine/objects/Lifetime.h"

namespace UiFrameworkTests {
namespace {

using Vexo::UI::OptimizedCanvasScaler;
using Vexo::UI::OverlayCanvas;

// Each test sets a screen size where it matters, asks OverlayCanvas for a canvas, and reads the
// scale that OptimizedCanvasScaler gave it. Requests go through a shared list, so the order of
// calls within a test decides whether a canvas is found or created.
class CanvasTest : public RuntimeTests::FreshRuntimeTest {};

// The two ratios, width over 1366 and height over 768, are blended as logarithms. For 2732x384
// they are 2 and 0.5; their logs cancel at match 0.5 and give 1, where a plain average would give
// 1.25.
TEST_F(CanvasTest, TheScaleFollowsWidthOrHeightInLogSpace) {
    struct Case {
        float w, h, match, expected;
    };
    // The last case pins the clamping of match: 3.0 counts as 1, so the height ratio 768 / 768 = 1
    // wins. Unclamped, the log blend would run on to 0.25.
    for (const Case& c :
         {Case{1920, 1080, 0, 1920.0f / 1366.0f}, Case{1920, 1080, 1, 1080.0f / 768.0f},
          Case{2560, 1440, 1, 1.875f}, Case{2560, 1440, 0, 2560.0f / 1366.0f}, Case{1366, 768, 0.5f, 1.0f},
          Case{2732, 384, 0.5f, 1.0f}, Case{2732, 768, 3.0f, 1.0f}}) {
        EXPECT_NEAR(OptimizedCanvasScaler::ScaleFor({c.w, c.h}, {1366, 768}, c.match), c.expected, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(CanvasTest, RequestsShareACanvasPerDistinctRequest) {
    // The size must be set before the first request, because a canvas takes its scale when its
    // scaler is enabled and keeps it afterwards.
    host->Draw().SetScreenSize(2560, 1440);
    Engine::Surface* a = OverlayCanvas::Get(1000, false, true);
    Engine::Surface* b = OverlayCanvas::Get(1000, false, true);
    // Differs from the first request in the last argument alone, which decides whether the canvas
    // carries a raycaster. That is enough to make it a separate canvas.
    Engine::Surface* c = OverlayCanvas::Get(1000, false, false);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a->Owner().GetComponent<Vexo::UI::UIGraphicRaycaster>(), nullptr);
    EXPECT_EQ(c->Owner().GetComponent<Vexo::UI::UIGraphicRaycaster>(), nullptr);
    EXPECT_EQ(a->Owner().Layer(), 5);
    EXPECT_EQ(a->SortOrder(), 1000);
    EXPECT_EQ(a->Mode(), Engine::SurfaceMode::Overlay);
    EXPECT_TRUE(a->IsRoot());
    EXPECT_NEAR(a->ScaleFactor(), 2560.0f / 1366.0f, 1e-4f);
    // Here the second argument is true, so the scale follows height: 1440 / 768 = 1.875. The
    // width-matched canvas gets 2560 / 1366, about 1.8741, and the tolerances are tight enough to
    // tell the two apart.
    Engine::Surface* marker = OverlayCanvas::Get(1100, true, false);
    EXPECT_FLOAT_EQ(marker->ScaleFactor(), 1.875f);
    // Four requests leave three canvases, as the repeated one added nothing. The template canvas
    // is not counted.
    EXPECT_EQ(OverlayCanvas::Canvases().size(), 3u);
    // The template canvas stays switched off; an event router exists.
    ASSERT_NE(OverlayCanvas::Instance()->CanvasPrefab.Get(), nullptr);
    EXPECT_FALSE(OverlayCanvas::Instance()->CanvasPrefab.Get()->Owner().ActiveInTree());
    EXPECT_NE(Engine::EventRouter::Current(), nullptr);
    EXPECT_EQ(OverlayCanvas::DefaultCanvas(), OverlayCanvas::DefaultCanvas());
    EXPECT_EQ(OverlayCanvas::DefaultCanvas()->SortOrder(), 0);
}

// A new screen size alone does not rescale a canvas, even after a step. Switching the scaler off
// and on makes it read the screen again: 1920 / 1366 is about 1.406 before, 1080 / 1366 about
// 0.791 after.
TEST_F(CanvasTest, ScaleIsKeptAfterAScreenChangeUntilTheScalerIsEnabledAgain) {
    host->Draw().SetScreenSize(1920, 1080);
    Engine::Surface* canvas = OverlayCanvas::Get(50, false, true);
    const float before = canvas->ScaleFactor();
    host->Draw().SetScreenSize(1080, 1920);
    host->Step(0.016f);
    EXPECT_EQ(canvas->ScaleFactor(), before);
    auto* scaler = canvas->Owner().GetComponent<OptimizedCanvasScaler>();
    scaler->SetEnabled(false);
    scaler->SetEnabled(true);
    EXPECT_NEAR(canvas->ScaleFactor(), 1080.0f / 1366.0f, 1e-4f);
    host->Step(0.016f);
    // The canvas covers the screen in reference units.
    EXPECT_NEAR(canvas->Owner().GetRectangleTransform()->Size().x, 1366.0f, 0.01f);
}

// The lookup compares the sort order a canvas has now, not the one it was requested with. Once the
// first canvas moves to 1201, a request for 1200 has to create another, and a request for 1201
// finds the first.
TEST_F(CanvasTest, ACanvasWhoseOrderChangedElsewhereNoLongerAnswersItsOldOrder) {
    Engine::Surface* first = OverlayCanvas::Get(1200, false, true);
    first->SetSortOrder(1201);
    Engine::Surface* second = OverlayCanvas::Get(1200, false, true);
    EXPECT_NE(first, second);
    EXPECT_EQ(OverlayCanvas::Get(1201, false, true), first);
}

TEST_F(CanvasTest, AScalerOnANestedCanvasDoesNothingAndTinyReferencesStayNonZero) {
    Engine::Surface* root = OverlayCanvas::Get(0, false, true);
    // Parenting to the root's transform is what makes the inner surface a nested canvas instead of
    // a root of its own.
    Engine::SceneObject* nested =
        Engine::SceneObject::Create("Nested", root->GetTransform(), Engine::TransformKind::Rect);
    Engine::Surface* inner = nested->AddComponent<Engine::Surface>();
    inner->SetScaleFactor(3.0f);
    nested->AddComponent<OptimizedCanvasScaler>();
    EXPECT_EQ(root->ScaleFactor(), 1.0f);
    auto* scaler = nested->GetComponent<OptimizedCanvasScaler>();
    // Components too close to zero are pushed out to 0.00001 with their sign kept, and zero counts
    // as positive. The reference is a divisor in the scale, so it must not reach zero.
    scaler->setReferenceResolution({0.0f, -0.0000001f});
    EXPECT_EQ(scaler->referenceResolution(), (Engine::Vector2{0.00001f, -0.00001f}));
}

} // namespace
} // namespace UiFrameworkTests

namespace UiFrameworkTests {
namespace {

using Vexo::UI::OverlayCanvas;

// Covers the other ways to obtain a canvas, and the helpers that size things from the screen.
class CanvasProvidersTest : public RuntimeTests::FreshRuntimeTest {};

TEST_F(CanvasProvidersTest, TheScreensEntryIsTheSharedOverlayCanvasWithItsOwnName) {
    host->Draw().SetScreenSize(1366, 768);
    Engine::Surface* screens = Vexo::UI::CanvasService::Get(1000);
    // The service created the canvas, and the direct request then finds it. This holds while both
    // use the same order, flags and 1366x768 reference; if the service changed one of them, a
    // second canvas would appear.
    EXPECT_EQ(screens, OverlayCanvas::Get(1000, false, true, 1366, 768));
    EXPECT_NE(screens->Owner().GetComponent<Vexo::UI::UIGraphicRaycaster>(), nullptr);
    // Each request gets a name of its own, so canvases never share an atlas by accident.
    Engine::Surface* marker = OverlayCanvas::Get(1100, true, false);
    EXPECT_NE(screens->Owner().Name(), marker->Owner().Name());
    EXPECT_NE(Vexo::UI::SharedEventSystem::current(), nullptr);
}

// Unlike overlay canvases, these ignore the third argument in the lookup: (1000, true, false)
// returns the canvas made with (1000, true, true). Changing the second argument does give a new
// one.
TEST_F(CanvasProvidersTest, CameraSpaceCanvasesMatchOnOrderAndWidthMatchAndForgetDestroyedOnes) {
    Engine::Surface* a = Vexo::UI::ScreenSpaceCanvas::Get(1000, true, true);
    EXPECT_EQ(a->Mode(), Engine::SurfaceMode::CameraSpace);
    EXPECT_EQ(Vexo::UI::ScreenSpaceCanvas::Get(1000, true, false), a);
    EXPECT_NE(Vexo::UI::ScreenSpaceCanvas::Get(1000, false, true), a);
    EXPECT_EQ(Vexo::UI::ScreenSpaceCanvas::DefaultCanvas(), a);
    Engine::DestroyNow(&a->Owner());
    // Destroying a canvas does not shrink the list by itself. The count is still 2: the dead entry
    // and the canvas made with false as its second argument.
    EXPECT_EQ(Vexo::UI::ScreenSpaceCanvas::Canvases().size(), 2u);
    Engine::Surface* again = Vexo::UI::ScreenSpaceCanvas::Get(1000, true, true);
    // The request dropped the dead entry and added a live one, so 2 - 1 + 1 is 2 again.
    EXPECT_EQ(Vexo::UI::ScreenSpaceCanvas::Canvases().size(), 2u);
    EXPECT_EQ(again->SortOrder(), 1000);
}

TEST_F(CanvasProvidersTest, ScreenPercentagesAreReadOnceAndScaleBySizes) {
    host->Draw().SetScreenSize(1920, 1080);
    struct Case {
        float w, h, width, height;
    };
    for (const Case& c : {Case{50, 10, 960, 108}, Case{100, 100, 1920, 1080}, Case{0, 25, 0, 270}}) {
        const auto size = Vexo::UI::ScreenResolutionHelper::GetSize(c.w, c.h);
        EXPECT_FLOAT_EQ(size.width, c.width);
        EXPECT_FLOAT_EQ(size.height, c.height);
    }
    // The helper keeps the size from its first read, so after this change 50 percent is still 960
    // by 540, not 400 by 300.
    host->Draw().SetScreenSize(800, 600);
    EXPECT_FLOAT_EQ(Vexo::UI::ScreenResolutionHelper::GetWidth(50).width, 960.0f);
    EXPECT_FLOAT_EQ(Vexo::UI::ScreenResolutionHelper::GetHeight(50).height, 540.0f);
}

TEST_F(CanvasProvidersTest, WorldSpacePiecesSizeAndScaleByTheScreen) {
    host->Draw().SetScreenSize(1600, 1200);
    Engine::SceneObject* panel = Engine::SceneObject::Create("Panel", Engine::TransformKind::Rect);
    // Inactive while it is being built, so the scaler starts working on activation, when the panel
    // is complete.
    panel->SetActive(false);
    panel->AddComponent<Vexo::UI::WorldSpaceCanvasScaler>();
    panel->SetActive(true);
    // The 1600x1200 screen is twice the 800x600 reference. The panel keeps the reference as its
    // size and covers the difference through its local scale.
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalScale().x, 2.0f); // 1600 / 800 on width
    EXPECT_EQ(panel->GetRectangleTransform()->SizeDelta(), (Engine::Vector2{800, 600}));
    auto* gui = Vexo::UI::WorldSpaceCanvasGUI::Instance();
    ASSERT_NE(gui->cachedCanvas(), nullptr);
    EXPECT_EQ(gui->cachedCanvas()->Mode(), Engine::SurfaceMode::WorldSpace);
    EXPECT_EQ(gui->cachedCanvas()->SortOrder(), 10);
    EXPECT_EQ(gui->Owner().Layer(), 5);
}

} // namespace
} // namespace UiFrameworkTests
