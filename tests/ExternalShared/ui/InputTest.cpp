// The shared event system, its input wrapper and the registered-receiver raycaster.

#include "UiFrameworkSupport.h"

#include "Engine/render/Camera.h"
#include "Engine/render/Texture.h"
#include "Engine/ui/EventRouter.h"
#include "Engine/ui/InterfaceGroup.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/ui/input/PointerEventsHandler.h"
#include "ExternalShared/ui/input/PointerRaycastReceiver.h"
#include "ExternalShared/ui/input/SharedEventSystem.h"
#include "ExternalShared/ui/input/SharedInputModule.h"
#include "ExternalShared/ui/input/UIGraphicRaycaster.h"
#include "ExternalShared/ui/input/UIGraphicRegistry.h"
#include "ExternalShared/ui/input/UIRaycastReceiver.h"
#include "ExternalShared/ui/input/VexoInput.h"

#include <vector>

namespace UiFrameworkTests {
namespace {

using Vexo::UI::OverlayCanvas;
using Vexo::UI::UIRaycastReceiver;

// Sends simulated touches through the shared event system to receivers on an overlay canvas, then
// checks which objects are hit, in what order and with which events. Tests place their boxes at
// fixed screen positions, run a frame, then tap, drag or raycast at points inside those boxes.
class InputTest : public UiFrameworkTest {
protected:
    // The base setup has to run first, since the event system and the canvas both need the runtime
    // it prepares.
    void SetUp() override {
        UiFrameworkTest::SetUp();
        Vexo::UI::SharedEventSystem::Initilize();
        canvas = OverlayCanvas::Get(1000, false, true);
    }
    // Makes a 100x60 button with its corner at (x, y), so a tap at (x + 50, y + 30) hits its
    // centre. The click listener keeps the raw pointer, so the counter must outlive the button's
    // last click. Pass false for receiver to get a button that the shared raycaster does not see.
    Engine::PushButton* Button(float x, float y, int* clicks, bool receiver = true, const std::string& name = "Button") {
        Engine::Image* image = ImageBox(canvas->GetTransform(), x, y, 100, 60, Engine::Color::White(), name);
        if (receiver) image->Owner().AddComponent<UIRaycastReceiver>();
        auto* button = image->Owner().AddComponent<Engine::PushButton>();
        button->AddClickListener([clicks] { ++*clicks; });
        return button;
    }
    // The shared canvas with order 1000 and a raycaster, fetched again in SetUp for each test.
    // OverlayCanvas hands it out, so tests do not delete it.
    Engine::Surface* canvas = nullptr;
};

// Both buttons have an image and a click listener and are tapped at their centres. The receiver
// component is the sole difference, so being drawn is not enough to be hit.
TEST_F(InputTest, OnlyRegisteredReceiversCanBePressed) {
    int with = 0, without = 0;
    Button(100, 100, &with, true, "With");
    Button(300, 100, &without, false, "Without");
    Frame();
    touches.Tap({150, 130});
    touches.Tap({350, 130});
    EXPECT_EQ(with, 1);
    EXPECT_EQ(without, 0);
}

TEST_F(InputTest, TwoReceiversUnderOnePointerComeBackDeepestFirst) {
    Engine::Image* back = ImageBox(canvas->GetTransform(), 100, 100, 200, 200, Engine::Color::White(), "Back");
    back->Owner().AddComponent<UIRaycastReceiver>();
    // A child of the back image at offset (10, 10), so it covers 110 to 160 on both axes. The
    // pointer at (120, 120) lies inside both images.
    Engine::Image* front = ImageBox(back->GetTransform(), 10, 10, 50, 50, Engine::Color::White(), "Front");
    front->Owner().AddComponent<UIRaycastReceiver>();
    Frame();
    Engine::PointerData data;
    data.position = {120, 120};
    std::vector<Engine::HitRecord> hits;
    Vexo::UI::SharedEventSystem::current()->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), &front->Owner());
    EXPECT_EQ(hits[1].gameObject.Get(), &back->Owner());
    EXPECT_GT(hits[0].depth, hits[1].depth);
}

// The registry lists receivers by canvas. Enabling adds an entry, disabling removes it, and
// changing the parent moves it to the new canvas at once, without waiting for a frame.
TEST_F(InputTest, ReceiversFollowEnableAndParentChanges) {
    Engine::Image* image = ImageBox(canvas->GetTransform(), 100, 100, 50, 50);
    auto* receiver = image->Owner().AddComponent<UIRaycastReceiver>();
    EXPECT_EQ(Vexo::UI::UIGraphicRegistry::GetGraphicsForCanvas(canvas).size(), 1u);
    receiver->SetEnabled(false);
    EXPECT_TRUE(Vexo::UI::UIGraphicRegistry::GetGraphicsForCanvas(canvas).empty());
    receiver->SetEnabled(true);
    Engine::Surface* other = OverlayCanvas::Get(50, false, true);
    image->GetTransform().SetParent(&other->GetTransform(), false);
    EXPECT_TRUE(Vexo::UI::UIGraphicRegistry::GetGraphicsForCanvas(canvas).empty());
    EXPECT_EQ(Vexo::UI::UIGraphicRegistry::GetGraphicsForCanvas(other).size(), 1u);
    EXPECT_EQ(receiver->RegisteredCanvas(), other);
    // A second registration of the same receiver is listed twice.
    Vexo::UI::UIGraphicRegistry::RegisterGraphicForCanvas(other, receiver);
    EXPECT_EQ(Vexo::UI::UIGraphicRegistry::GetGraphicsForCanvas(other).size(), 2u);
    // Removes one entry per call, so the doubled receiver stays listed once. Register and
    // unregister calls must therefore be paired.
    Vexo::UI::UIGraphicRegistry::UnregisterGraphicForCanvas(other, receiver);
    // A null canvas is accepted and changes nothing; the count stays at 1.
    Vexo::UI::UIGraphicRegistry::UnregisterGraphicForCanvas(nullptr, receiver);
    EXPECT_EQ(Vexo::UI::UIGraphicRegistry::GetGraphicsForCanvas(other).size(), 1u);
}

// The two gaps bracket the window: 0.25 s still counts as a double tap, 0.35 s does not.
TEST_F(InputTest, TwoTapsCountAsADoubleTapOnlyInsideTheWindow) {
    struct Case {
        float gap;
        int count;
    };
    for (const Case& c : {Case{0.25f, 2}, Case{0.35f, 1}}) {
        auto* handler = ImageBox(canvas->GetTransform(), 500, 500, 80, 80)->Owner().AddComponent<Vexo::UI::PointerEventsHandler>();
        handler->Owner().AddComponent<UIRaycastReceiver>();
        int clicks = 0;
        handler->onPointerClick.Add([&] { ++clicks; });
        Frame();
        touches.Tap({520, 520});
        // The taps' own steps use up two frames of the gap, so these are taken off the wait: 0.25
        // s becomes about 0.217 s.
        touches.Wait(c.gap - 2.0f / 60.0f);
        touches.Down({520, 520});
        touches.Step();
        // Read while the finger is still down, which shows that the count is settled at the press
        // and not at the release.
        Engine::PointerData* data = Vexo::UI::SharedEventSystem::current()->Module()->GetPointerData(0, false);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->clickCount, c.count) << c.gap;
        touches.Up({520, 520});
        touches.Step();
        // Both taps raise a click whatever the gap. The window affects the click count, not the
        // number of click events.
        EXPECT_EQ(clicks, 2) << c.gap;
        Engine::DestroyNow(&handler->Owner());
        // A full second is longer than the window, so the next case's first tap cannot pair up
        // with this one's last.
        touches.Wait(1.0f);
    }
}

// A click needs press and release on the same object. The pressed object still gets its up event
// when the finger lifts elsewhere, so it can leave its pressed look.
TEST_F(InputTest, APressReleasedOverAnotherButtonSendsUpToTheFirstAndNoClick) {
    int first = 0, second = 0;
    Button(100, 100, &first, true, "First");
    Button(300, 100, &second, true, "Second");
    auto* events = ImageBox(canvas->GetTransform(), 100, 300, 100, 60)->Owner().AddComponent<Vexo::UI::PointerEventsHandler>();
    events->Owner().AddComponent<UIRaycastReceiver>();
    std::vector<std::string> seen;
    events->onPointerDown.Add([&] { seen.push_back("down"); });
    events->onPointerUp.Add([&] { seen.push_back("up"); });
    events->onPointerClick.Add([&] { seen.push_back("click"); });
    Frame();
    touches.Drag({150, 130}, {350, 130}, 4);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // Starts at the centre of the handler's box and ends over the second button. The handler sees
    // down and up; the second button must not take the release as a click.
    touches.Drag({150, 330}, {350, 130}, 4);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
    touches.Tap({150, 330});
    // A tap that stays inside the box adds all three events, with up arriving before click.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "down", "up", "click"}));
}

TEST_F(InputTest, AnInvisibleReceiverBlocksOnlyWhileItsGroupsAllowInteraction) {
    // The invisible area lies over a button on a canvas with the standard raycaster.
    Engine::SceneObject* holder = Engine::SceneObject::Create("Plain", Engine::TransformKind::Rect);
    Engine::Surface* plain = holder->AddComponent<Engine::Surface>();
    // Order 2000 puts this canvas above the shared one at 1000, so the area gets the pointer
    // before the button does.
    plain->SetSortOrder(2000);
    holder->AddComponent<Engine::VisualRaycaster>();
    Frame();
    int clicks = 0;
    Button(100, 100, &clicks);
    Engine::RectangleTransform* areaRect = Box(plain->GetTransform(), 0, 0, 400, 400, "Area");
    auto* group = areaRect->Owner().AddComponent<Engine::InterfaceGroup>();
    auto* area = areaRect->Owner().AddComponent<Vexo::UI::PointerRaycastReceiver>();
    Frame();
    touches.Tap({150, 130});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(area->GroupsAllowInteraction());
    // With its group not interactable, the area stops catching rays, and the same tap falls
    // through to the button below. The click count goes from 0 to 1.
    group->SetInteractable(false);
    EXPECT_FALSE(area->GroupsAllowInteraction());
    touches.Tap({150, 130});
    EXPECT_EQ(clicks, 1);
}

// A simulated tap is queued, not applied immediately: the touch count is still 0 in the frame that
// asks for it. The next frame reports a press, the one after a release at the same point with
// finger 0, and then the touch is gone.
TEST_F(InputTest, ASimulatedTapBeginsNextFrameAndEndsTheFrameAfter) {
    Frame();
    Vexo::UI::VexoInput::SimulateTouchClick();
    const Engine::Vector2 at = Vexo::UI::VexoInput::simulatedTouchPoint();
    // The random point must lie on the 1366x768 screen, with the upper bounds excluded.
    EXPECT_GE(at.x, 0.0f);
    EXPECT_LT(at.x, 1366.0f);
    EXPECT_GE(at.y, 0.0f);
    EXPECT_LT(at.y, 768.0f);
    EXPECT_EQ(Vexo::UI::VexoInput::touchCount(), 0);
    const Engine::TouchPhase phases[] = {Engine::TouchPhase::Pressed, Engine::TouchPhase::Released};
    for (const Engine::TouchPhase phase : phases) {
        Frame();
        ASSERT_EQ(Vexo::UI::VexoInput::touchCount(), 1);
        const Engine::Touch touch = Vexo::UI::VexoInput::GetTouch(0);
        EXPECT_EQ(touch.phase, phase);
        EXPECT_EQ(touch.fingerId, 0);
        EXPECT_EQ(touch.position, at);
    }
    Frame();
    EXPECT_EQ(Vexo::UI::VexoInput::touchCount(), 0);
    // The simulated mouse press also shows up one frame later, and on button 1, not button 0.
    Vexo::UI::VexoInput::SimulateMouseButtonDown();
    Frame();
    EXPECT_TRUE(Vexo::UI::VexoInput::GetMouseButtonDown(1));
    EXPECT_FALSE(Vexo::UI::VexoInput::GetMouseButtonDown(0));
}

// The first lookup is stored and reused, so the camera has to be assigned to the surface before
// the raycaster is first asked.
TEST_F(InputTest, TheRaycasterKeepsTheEventCameraItFirstFound) {
    Engine::SceneObject* first = Engine::SceneObject::Create("First");
    Engine::SceneObject* second = Engine::SceneObject::Create("Second");
    Engine::Camera* a = first->AddComponent<Engine::Camera>();
    Engine::Camera* b = second->AddComponent<Engine::Camera>();
    Engine::SceneObject* world = Engine::SceneObject::Create("World", Engine::TransformKind::Rect);
    auto* surface = world->AddComponent<Engine::Surface>();
    surface->SetMode(Engine::SurfaceMode::WorldSpace);
    surface->SetWorldCamera(a);
    auto* raycaster = world->AddComponent<Vexo::UI::UIGraphicRaycaster>();
    EXPECT_EQ(raycaster->eventCamera(), a);
    surface->SetWorldCamera(b);
    EXPECT_EQ(raycaster->eventCamera(), a);
    EXPECT_EQ(raycaster->EventCamera(), a);
    // A camera-space canvas without a camera has none, and keeps having none.
    Engine::SceneObject* spaced = Engine::SceneObject::Create("Spaced", Engine::TransformKind::Rect);
    auto* cameraSpace = spaced->AddComponent<Engine::Surface>();
    cameraSpace->SetMode(Engine::SurfaceMode::CameraSpace);
    auto* spacedRaycaster = spaced->AddComponent<Vexo::UI::UIGraphicRaycaster>();
    // This first lookup finds no camera, and that null result is kept like a found one. Assigning
    // a camera afterwards does not change the answer.
    EXPECT_EQ(spacedRaycaster->eventCamera(), nullptr);
    cameraSpace->SetWorldCamera(a);
    EXPECT_EQ(spacedRaycaster->eventCamera(), nullptr);
}

// Calls the raycaster directly, without the event system, so the hits come from this canvas alone.
// For an overlay, both priorities equal the canvas sort order.
TEST_F(InputTest, AnOverlayRanksByItsSortOrderAndAnotherDisplayIsNeverHit) {
    Engine::Image* image = ImageBox(canvas->GetTransform(), 100, 100, 50, 50);
    image->Owner().AddComponent<UIRaycastReceiver>();
    Frame();
    auto* raycaster = canvas->Owner().GetComponent<Vexo::UI::UIGraphicRaycaster>();
    ASSERT_NE(raycaster, nullptr);
    EXPECT_EQ(raycaster->sortOrderPriority(), 1000);
    EXPECT_EQ(raycaster->renderOrderPriority(), 1000);
    Engine::PointerData data;
    data.position = {120, 120};
    std::vector<Engine::HitRecord> hits;
    raycaster->Raycast(data, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].module.Get(), raycaster);
    // The pointer position stays the same; moving the canvas to another display is enough to lose
    // the hit.
    canvas->SetTargetDisplay(1);
    // Cleared so that the earlier hit cannot be mistaken for a result of the second raycast.
    hits.clear();
    raycaster->Raycast(data, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(InputTest, TheClickMarkerIsARedDiscInsideItsTexture) {
    Engine::TextureImage* marker = Vexo::UI::SharedInputModule::clickImage();
    ASSERT_NE(marker, nullptr);
    // The marker is created once and then returned again, so repeated calls do not pile up images.
    EXPECT_EQ(marker, Vexo::UI::SharedInputModule::clickImage());
    Engine::Texture* texture = marker->GetTexture();
    ASSERT_EQ(texture->Width(), 50);
    EXPECT_EQ(texture->GetPixel32(25, 25).r, 255);
    // Pixel 49 is 24 away from the centre at 25 and still red. The corners are roughly 34 and 35
    // away and fully transparent, so the disc reaches the edge of the 50-pixel texture without
    // filling its corners.
    EXPECT_EQ(texture->GetPixel32(49, 25).r, 255);
    EXPECT_EQ(texture->GetPixel32(0, 0).a, 0);
    EXPECT_EQ(texture->GetPixel32(49, 49).a, 0);
    // Order 1100 draws the marker above the canvases at 1000 that these tests tap on.
    EXPECT_EQ(Engine::Surface::Enclosing(marker->Owner())->SortOrder(), 1100);
    Vexo::UI::SharedInputModule::drawClickGizmos = true;
    Frame();
    touches.Tap({400, 300});
    // The recorded position is the tap's screen point, with z set to 0.
    EXPECT_EQ(Vexo::UI::SharedInputModule::lastClickPos(), (Engine::Vector3{400, 300, 0}));
}

} // namespace
} // namespace UiFrameworkTests
