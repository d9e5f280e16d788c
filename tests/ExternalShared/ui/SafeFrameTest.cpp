// Camera framing that keeps the visible width across screen shapes.

#include "ExternalShared/runtime/RuntimeTestSupport.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/ui/SafeFrame.h"

namespace UiFrameworkTests {
namespace {

using Vexo::UI::SafeFrame;

// Checks how a safe frame adjusts its cameras when the screen changes shape. A test sets the
// screen size, makes a camera and then a frame, which takes its starting values when its object
// becomes active. Resize changes the screen and runs the callback manager by hand, since the frame
// follows the screen through that update. The main camera must therefore exist before the frame
// wakes.
class SafeFrameTest : public RuntimeTests::FreshRuntimeTest {
protected:
    // The frame is never handed this camera, so it has to be marked as main to be found.
    Engine::Camera* MainCamera(bool orthographic, float z = -10.0f) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Camera");
        object->GetTransform().SetPosition({0, 0, z});
        Engine::Camera* camera = object->AddComponent<Engine::Camera>();
        camera->SetOrthographic(orthographic);
        camera->SetMain(true);
        return camera;
    }
    // Made inactive so that both base values are set before the frame wakes and frames the camera
    // for the first time.
    SafeFrame* Frame(float baseDistance, float baseAspect) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Frame");
        object->SetActive(false);
        SafeFrame* frame = object->AddComponent<SafeFrame>();
        frame->BaseDistance = baseDistance;
        frame->BaseAspect = baseAspect;
        object->SetActive(true);
        return frame;
    }
    void Resize(int width, int height) {
        host->Draw().SetScreenSize(width, height);
        // Without this update the new size would be set but the frame would not react to it.
        CallbackManagement::CallbackManager::Update();
    }
};

TEST_F(SafeFrameTest, AnOrthographicCameraKeepsItsHalfWidth) {
    host->Draw().SetScreenSize(1600, 900);
    Engine::Camera* main = MainCamera(true);
    Engine::Camera* extra = Engine::SceneObject::Create("Extra")->AddComponent<Engine::Camera>();
    extra->SetOrthographic(true);
    Engine::SceneObject* object = Engine::SceneObject::Create("Frame");
    object->SetActive(false);
    SafeFrame* frame = object->AddComponent<SafeFrame>();
    frame->BaseDistance = 5.0f;
    // Added before activation, so the extra camera is part of the first framing.
    frame->AdditionalCameras.push_back(extra);
    object->SetActive(true);
    // The half width of 5 divided by the aspect 1600 / 900 gives a half height of 2.8125.
    EXPECT_NEAR(main->OrthographicSize(), 2.8125f, 1e-4f);
    EXPECT_NEAR(extra->OrthographicSize(), 2.8125f, 1e-4f);
    Resize(900, 1600);
    // On the upright screen the same half width needs 5 / 0.5625, about 8.89.
    EXPECT_NEAR(main->OrthographicSize(), 5.0f / (900.0f / 1600.0f), 1e-3f);
}

TEST_F(SafeFrameTest, APerspectiveCameraIsPlacedFromItsWakeUpDistanceEveryTime) {
    host->Draw().SetScreenSize(1600, 900);
    Engine::Camera* main = MainCamera(false, -10.0f);
    Frame(5.0f, 16.0f / 9.0f);
    EXPECT_NEAR(main->GetTransform().Position().z, -10.0f, 1e-4f);
    Resize(1200, 900);
    // The narrower screen needs more distance: 10 * 1.7778 / 1.3333 is about 13.33.
    EXPECT_NEAR(main->GetTransform().Position().z, -10.0f * (16.0f / 9.0f) / (4.0f / 3.0f), 1e-3f);
    Resize(1200, 900); // no change, no framing
    Resize(1600, 900);
    EXPECT_NEAR(main->GetTransform().Position().z, -10.0f, 1e-3f); // back where it began
}

TEST_F(SafeFrameTest, ADisabledFrameStopsFollowing) {
    host->Draw().SetScreenSize(1600, 900);
    Engine::Camera* main = MainCamera(true);
    SafeFrame* frame = Frame(5.0f, 16.0f / 9.0f);
    frame->SetEnabled(false);
    Resize(900, 900);
    // Following the square screen would have given 5 / 1 = 5; the old value shows that the frame
    // left the camera alone.
    EXPECT_NEAR(main->OrthographicSize(), 2.8125f, 1e-4f);
}

} // namespace
} // namespace UiFrameworkTests
