/*
 * Checks how a tilt or a pointer position becomes a shift of the camera and of the layers that
 * listen to it. The step arithmetic is tested alone with a table; the other tests build scene
 * objects and run frames of a sixtieth of a second. Input is set through static setters, a driver
 * component reads it during the frame and raises its OnMove event, and the layers apply the
 * reported movement times their own distance factors. Whether a gyroscope is available is
 * therefore decided before the driver is created, and each input value is set before the frame
 * that should use it.
 */
#include "ExternalShared/ui/parallax/Parallax.h"
#include "Engine/input/Gyroscope.h"
#include "Engine/input/Input.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Camera.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "ExternalShared/ui/parallax/ParallaxCamera.h"
#include "ExternalShared/ui/parallax/ParallaxMover.h"
#include "ExternalShared/ui/parallax/ParallaxMoverFollower.h"
#include "ExternalShared/ui/parallax/ParallaxTilt.h"

#include <vector>

using Engine::SceneObject;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The expected numbers below are worked out for this frame length: 2 rad/s over one such frame is
// the 0.1 step.
constexpr float kFrame = 1.0f / 60.0f;

class ParallaxTest : public RuntimeTests::FreshRuntimeTest {
protected:
    Engine::Camera* MainCamera(Vector3 position) {
        SceneObject* object = SceneObject::Create("Main Camera");
        object->GetTransform().SetPosition(position);
        auto* camera = object->AddComponent<Engine::Camera>();
        camera->SetMain(true);
        return camera;
    }
};

// Outward steps shrink with the distance already covered: from 0.4 the 0.1 step becomes 0.1 * (1 -
// 0.4) = 0.06, giving 0.46, while the way back takes the full 0.1 and gives 0.3. The result is
// limited to -0.5 to 0.5 on both axes, and the vertical axis has the opposite sign, so a rate of
// -2 about x raises y.
TEST(ParallaxTiltTest, StepsSlowDownOutwardsAndStayWithinHalf) {
    struct Case {
        const char* name;
        Vector2 current;
        Vector3 rate; // per 60th of a second: x tilts y, y tilts x
        Vector2 expected;
    };
    // A rate of 2 rad/s gives a step of 0.1 in one 60th of a second.
    const Case cases[] = {
        {"further right from 0.4 moves 0.06 only", {0.4f, 0.0f}, {0.0f, 2.0f, 0.0f}, {0.46f, 0.0f}},
        {"back towards the middle at full step", {0.4f, 0.0f}, {0.0f, -2.0f, 0.0f}, {0.3f, 0.0f}},
        {"further left from -0.4", {-0.4f, 0.0f}, {0.0f, -2.0f, 0.0f}, {-0.46f, 0.0f}},
        {"clamped at the right edge", {0.49f, 0.0f}, {0.0f, 20.0f, 0.0f}, {0.5f, 0.0f}},
        {"vertical: subtracted, slowed further up", {0.0f, 0.4f}, {-2.0f, 0.0f, 0.0f}, {0.0f, 0.46f}},
        {"vertical clamped at the bottom", {0.0f, -0.45f}, {40.0f, 0.0f, 0.0f}, {0.0f, -0.5f}},
        {"not a number keeps the offset", {0.2f, -0.1f}, {NAN, NAN, 0.0f}, {0.2f, -0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 next = ParallaxTilt::Step(c.current, c.rate, kFrame);
        EXPECT_NEAR(next.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(next.y, c.expected.y, 1e-5f);
    }
    // A frame twice as long takes a step twice as large.
    EXPECT_NEAR(ParallaxTilt::Step({}, {0, 1, 0}, 2.0f * kFrame).x,
                2.0f * ParallaxTilt::Step({}, {0, 1, 0}, kFrame).x, 1e-6f);
}

// A pointer off the screen must not stop the event: the layers still hear from the driver each
// frame, with a zero movement.
TEST_F(ParallaxTest, PointerOutsideKeepsTheCameraStillAndStillTellsTheLayers) {
    Engine::Camera* camera = MainCamera({1.0f, 2.0f, -10.0f});
    SceneObject* layers = SceneObject::Create("Layers");
    auto* moving = layers->AddComponent<Parallax>();
    moving->distanceX = 0.5f;
    moving->distanceY = 0.5f;
    SceneObject* fixedObject = SceneObject::Create("Fixed");
    fixedObject->GetTransform().SetPosition({3.0f, 3.0f, 0.0f});
    auto* fixedLayer = fixedObject->AddComponent<Parallax>();
    // Only y has a factor, and the later pointer position is at mid-height, so this object must
    // not move on either axis.
    fixedLayer->distanceY = 1.0f; // x factor 0: stays where it is
    std::vector<Vector2> moves;
    // The listener writes to a local vector by reference, so frames may run only while this test
    // body is active.
    ParallaxCamera::OnMove().Add([&moves](Vector2 delta) { moves.push_back(delta); });
    SceneObject::Create("Parallax")->AddComponent<ParallaxCamera>();

    Engine::Input::SetPointerPosition({-5.0f, -5.0f});
    Steps(3, kFrame);
    // One event per frame: three frames give three entries, even though nothing moved.
    ASSERT_EQ(moves.size(), 3u);
    for (Vector2 move : moves)
        EXPECT_EQ(move, Vector2{});
    EXPECT_EQ(camera->GetTransform().Position(), (Vector3{1.0f, 2.0f, -10.0f}));

    // The pointer right of the middle: the camera moves right, the layer by half of it back.
    Engine::Input::SetPointerPosition({1366.0f * 0.75f, 384.0f});
    host->Step(kFrame);
    // The camera started at x = 1, so subtracting 1 leaves the shift of this single frame.
    const float moved = camera->GetTransform().Position().x - 1.0f;
    EXPECT_GT(moved, 0.0f);
    // The layer started at 0 and its factor is 0.5, so a camera shift of 0.2, for example, would
    // put it at -0.1.
    EXPECT_NEAR(layers->GetTransform().Position().x, -moved * 0.5f, 1e-5f);
    EXPECT_EQ(fixedObject->GetTransform().Position(), (Vector3{3.0f, 3.0f, 0.0f}));
}

TEST_F(ParallaxTest, GyroscopeTiltsFromTheCameraStartWithoutAJump) {
    Engine::Gyroscope::SetAvailable(true);
    Engine::Camera* camera = MainCamera({4.0f, 3.0f, -10.0f});
    auto* driver = SceneObject::Create("Parallax")->AddComponent<ParallaxCamera>();
    host->Step(kFrame);
    EXPECT_TRUE(Engine::Gyroscope::Enabled());
    // The first frame has no rotation rate yet, so the camera must stay exactly where the scene
    // placed it instead of jumping to the origin.
    EXPECT_EQ(camera->GetTransform().Position(), (Vector3{4.0f, 3.0f, -10.0f}));
    Engine::Gyroscope::SetRotationRate({0.0f, 2.0f, 0.0f});
    host->Step(kFrame);
    // One frame at 2 rad/s adds 0.1 to the start of 4, while the driver's own position counts from
    // zero and reads 0.1.
    EXPECT_NEAR(camera->GetTransform().Position().x, 4.1f, 1e-5f);
    EXPECT_NEAR(driver->CurrentPosition().x, 0.1f, 1e-5f);
    for (int i = 0; i < 100; ++i)
        host->Step(kFrame);
    // After 100 more frames the offset rests at its limit of 0.5, so the camera stops at 4 + 0.5.
    EXPECT_NEAR(camera->GetTransform().Position().x, 4.5f, 1e-5f);
    driver->SetEnabled(false);
    // The driver switched the sensor on, so disabling the driver must switch it off again.
    EXPECT_FALSE(Engine::Gyroscope::Enabled());
}

TEST_F(ParallaxTest, FollowerOffsetAndRemoval) {
    Engine::Gyroscope::SetAvailable(true);
    SceneObject* object = SceneObject::Create("Cloud");
    object->GetTransform().SetPosition({1.0f, 1.0f, 5.0f});
    auto* follower = object->AddComponent<ParallaxMoverFollower>();
    follower->distanceX = 2.0f;
    follower->distanceY = 4.0f;
    SceneObject::Create("Mover")->AddComponent<ParallaxMover>();
    Engine::Gyroscope::SetRotationRate({-2.0f, 2.0f, 0.0f});
    host->Step(kFrame);
    // The rates give an offset of 0.1 on both axes. The factors 2 and 4 turn it into 0.2 and 0.4,
    // added to the starting point (1, 1).
    EXPECT_NEAR(object->GetTransform().Position().x, 1.2f, 1e-5f);
    EXPECT_NEAR(object->GetTransform().Position().y, 1.4f, 1e-5f);
    EXPECT_EQ(object->GetTransform().Position().z, 5.0f);

    // Counted while the follower is subscribed, so every later check is relative to it and other
    // listeners do not matter.
    const std::size_t listeners = ParallaxMover::OnMove().Count();
    follower->SetEnabled(false);
    EXPECT_EQ(ParallaxMover::OnMove().Count(), listeners - 1);
    const Vector3 left = object->GetTransform().Position();
    host->Step(kFrame);
    EXPECT_EQ(object->GetTransform().Position(), left);
    follower->SetEnabled(true);
    // Enabling twice must not subscribe twice, or the follower would be moved twice per event.
    follower->SetEnabled(true);
    EXPECT_EQ(ParallaxMover::OnMove().Count(), listeners);
    Engine::DestroyNow(object);
    EXPECT_EQ(ParallaxMover::OnMove().Count(), listeners - 1);
    // The mover still raises its event here; a subscription left over from the destroyed follower
    // would be called in this frame.
    host->Step(kFrame);
}

} // namespace
