// Shared overlay canvases and their scaling.

#include "ExternalShared/runtime/RuntimeTestSupport.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Drawing.h"
#include "Engine/ui/EventRouter.h"
#include "Engine/ui/Raycaster.h"
#include "ExternalShared/ui/OptimizedCanvasScaler.h"
#include "ExternalShared/ui/OverlayCanvas.h"

namespace UiFrameworkTests {
namespace {

using Vexo::UI::OptimizedCanvasScaler;
using Vexo::UI::OverlayCanvas;

class CanvasTest : public RuntimeTests::FreshRuntimeTest {};

TEST_F(CanvasTest, TheScaleFollowsWidthOrHeightInLogSpace) {
    struct Case {
        float w, h, match, expected;
    };
    for (const Case& c :
         {Case{1920, 1080, 0, 1920.0f / 1366.0f}, Case{1920, 1080, 1, 1080.0f / 768.0f},
          Case{2560, 1440, 1, 1.875f}, Case{2560, 1440, 0, 2560.0f / 1366.0f}, Case{1366, 768, 0.5f, 1.0f},
          Case{2732, 384, 0.5f, 1.0f}, Case{2732, 768, 3.0f, 1.0f}}) {
        EXPECT_NEAR(OptimizedCanvasScaler::ScaleFor({c.w, c.h}, {1366, 768}, c.match), c.expected, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(CanvasTest, RequestsShareACanvasPerDistinctRequest) {
    host->Draw().SetScreenSize(2560, 1440);
    Engine::Surface* a = OverlayCanvas::Get(1000, false, true);
    Engine::Surface* b = OverlayCanvas::Get(1000, false, true);
    Engine::Surface* c = OverlayCanvas::Get(1000, false, false);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(a->Owner().GetComponent<Engine::VisualRaycaster>(), nullptr);
    EXPECT_EQ(c->Owner().GetComponent<Engine::VisualRaycaster>(), nullptr);
    EXPECT_EQ(a->Owner().Layer(), 5);
    EXPECT_EQ(a->SortOrder(), 1000);
    EXPECT_EQ(a->Mode(), Engine::SurfaceMode::Overlay);
    EXPECT_TRUE(a->IsRoot());
    EXPECT_NEAR(a->ScaleFactor(), 2560.0f / 1366.0f, 1e-4f);
    Engine::Surface* marker = OverlayCanvas::Get(1100, true, false);
    EXPECT_FLOAT_EQ(marker->ScaleFactor(), 1.875f);
    EXPECT_EQ(OverlayCanvas::Canvases().size(), 3u);
    // The template canvas stays switched off; an event router exists.
    ASSERT_NE(OverlayCanvas::Instance()->CanvasPrefab.Get(), nullptr);
    EXPECT_FALSE(OverlayCanvas::Instance()->CanvasPrefab.Get()->Owner().ActiveInTree());
    EXPECT_NE(Engine::EventRouter::Current(), nullptr);
    EXPECT_EQ(OverlayCanvas::DefaultCanvas(), OverlayCanvas::DefaultCanvas());
    EXPECT_EQ(OverlayCanvas::DefaultCanvas()->SortOrder(), 0);
}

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

TEST_F(CanvasTest, ACanvasWhoseOrderChangedElsewhereNoLongerAnswersItsOldOrder) {
    Engine::Surface* first = OverlayCanvas::Get(1200, false, true);
    first->SetSortOrder(1201);
    Engine::Surface* second = OverlayCanvas::Get(1200, false, true);
    EXPECT_NE(first, second);
    EXPECT_EQ(OverlayCanvas::Get(1201, false, true), first);
}

TEST_F(CanvasTest, AScalerOnANestedCanvasDoesNothingAndTinyReferencesStayNonZero) {
    Engine::Surface* root = OverlayCanvas::Get(0, false, true);
    Engine::SceneObject* nested =
        Engine::SceneObject::Create("Nested", root->GetTransform(), Engine::TransformKind::Rect);
    Engine::Surface* inner = nested->AddComponent<Engine::Surface>();
    inner->SetScaleFactor(3.0f);
    nested->AddComponent<OptimizedCanvasScaler>();
    EXPECT_EQ(root->ScaleFactor(), 1.0f);
    auto* scaler = nested->GetComponent<OptimizedCanvasScaler>();
    scaler->setReferenceResolution({0.0f, -0.0000001f});
    EXPECT_EQ(scaler->referenceResolution(), (Engine::Vector2{0.00001f, -0.00001f}));
}

} // namespace
} // namespace UiFrameworkTests
