/*
 * Checks the camera's conversions between world, screen and viewport points, its rays, the
 * frustum's box test and planes, and how aspect and the main camera are chosen. All tests share
 * one camera set-up whose view has round dimensions, so every expected value can be worked out by
 * hand. Changing the screen size, position, field of view or clip planes in that set-up
 * invalidates the numbers throughout. Loops over cases build a camera for each case and destroy it
 * before the next.
 */
#include "Engine/RenderTestSupport.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/render/Frustum.h"
#include "Engine/render/Screen.h"

#include <cmath>

namespace {

using Engine::Bounds;
using Engine::Vector3;

class CameraTest : public RenderTests::RenderTest {
protected:
    // A 200 x 100 screen; the camera stands at (0, 0, -10) looking along +z.
    Engine::Camera* Make(bool orthographic) {
        // Width over height gives the aspect of 2 on which the view widths below depend.
        host->Draw().SetScreenSize(200, 100);
        Engine::SceneObject* object = Engine::SceneObject::Create("Camera");
        object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        Engine::Camera* camera = object->AddComponent<Engine::Camera>();
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(5.0f); // 10 units high, 20 wide
        camera->SetFieldOfView(90.0f);     // at distance d: d high each way, 2d wide each way
        // Measured from the camera at z = -10, so the near plane lies at z = -9 and the far plane
        // at z = 90.
        camera->SetClipPlanes(1.0f, 100.0f);
        return camera;
    }
};

// The tolerance is absolute, per component, and leaves room for rounding in the projection and its
// inverse.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(CameraTest, WorldToScreenAndBack) {
    struct Case {
        bool orthographic;
        Vector3 world;
        Vector3 screen;
    };
    // Screen z is the distance in front of the camera, so world z = 0 gives 10. For the
    // perspective point (-10, 5, 0) the view reaches 20 sideways and 10 up at that distance: x =
    // (-10/20 + 1) / 2 * 200 = 50 and y = (5/10 + 1) / 2 * 100 = 75.
    const Case cases[] = {
        {true, {0, 0, 0}, {100, 50, 10}},   {true, {10, 5, 0}, {200, 100, 10}},
        {true, {-10, -5, 30}, {0, 0, 40}},  {true, {5, 0, 0}, {150, 50, 10}},
        {false, {0, 0, 0}, {100, 50, 10}},  {false, {20, 10, 0}, {200, 100, 10}},
        {false, {-10, 5, 0}, {50, 75, 10}}, {false, {40, 0, 10}, {200, 50, 20}},
    };
    for (const Case& c : cases) {
        Engine::Camera* camera = Make(c.orthographic);
        ExpectNear(camera->ScreenPointOf(c.world), c.screen,
                   c.orthographic ? "orthographic to screen" : "perspective to screen");
        // The way back needs the distance in z; without it a screen point in perspective would
        // stand for a whole line of world points.
        ExpectNear(camera->WorldPointAtScreen(c.screen), c.world,
                   c.orthographic ? "orthographic to world" : "perspective to world");
        const Vector3 viewport = camera->ViewPointOf(c.world);
        // Viewport x and y run from 0 to 1 across the screen, while z stays a distance in world
        // units.
        ExpectNear(viewport, {c.screen.x / 200.0f, c.screen.y / 100.0f, c.screen.z}, "viewport");
        ExpectNear(camera->WorldPointAtView(viewport), c.world, "viewport to world");
        Engine::DestroyNow(&camera->Owner());
    }
}

TEST_F(CameraTest, ScreenRaysStartOnTheNearPlaneThroughThePoint) {
    Engine::Camera* ortho = Make(true);
    Engine::Ray ray = ortho->RayAtScreen({200, 100, 0});
    ExpectNear(ray.origin, {10, 5, -9}, "orthographic origin");
    ExpectNear(ray.direction, {0, 0, 1}, "orthographic rays run along forward");
    Engine::DestroyNow(&ortho->Owner());

    Engine::Camera* perspective = Make(false);
    ray = perspective->RayAtScreen({200, 100, 0});
    // The near plane is 1 unit ahead, where the view reaches 2 sideways and 1 up.
    ExpectNear(ray.origin, {2, 1, -9}, "perspective origin");
    // The ray reaches the corner point (20, 10, 0) that maps to that screen corner.
    const Vector3 toCorner = Vector3{20, 10, 0} - ray.origin;
    // The difference is (18, 9, 9); it is divided by its length because ray directions have length
    // 1.
    ExpectNear(ray.direction, toCorner / toCorner.Magnitude(), "perspective direction");
    ExpectNear(perspective->RayAtScreen({100, 50, 0}).direction, {0, 0, 1}, "the centre ray looks ahead");
}

TEST_F(CameraTest, TheBoxTestSeesBoxesInsideAndTouchingButNotOutside) {
    struct Case {
        const char* what;
        bool orthographic;
        Bounds box;
        bool seen;
    };
    Bounds touchingRight;
    touchingRight.SetMinMax({10, -1, 0}, {12, 1, 1}); // the view's right side is x = 10
    Bounds pastRight;
    pastRight.SetMinMax({10.5f, -1, 0}, {12, 1, 1});
    Bounds behind;
    // The box ends at z = -12, two units behind the camera.
    behind.SetMinMax({-1, -1, -30}, {1, 1, -12});
    Bounds beyondFar;
    beyondFar.SetMinMax({-1, -1, 95}, {1, 1, 100});
    Bounds wideCorner; // at distance 10 the perspective view reaches x = 20
    // The box is flat in z, so all of it lies at distance 10. Any depth away from the camera would
    // let it reach where the view is wider and blur the limit being tested.
    wideCorner.SetMinMax({20, 0, 0}, {25, 1, 0});
    Bounds pastWideCorner;
    pastWideCorner.SetMinMax({21, 0, 0}, {25, 1, 0});
    // The box around the whole view has no corner inside it, so a test that only looked for
    // corners within the view would fail there.
    const Case cases[] = {
        {"inside", true, Bounds({0, 0, 0}, {1, 1, 1}), true},
        {"around the whole view", true, Bounds({0, 0, 0}, {100, 100, 100}), true},
        {"touching a side", true, touchingRight, true},
        {"past a side", true, pastRight, false},
        {"behind", true, behind, false},
        {"beyond far (far plane at z 90)", true, beyondFar, false},
        {"perspective inside", false, Bounds({0, 0, 5}, {1, 1, 1}), true},
        {"perspective touching a side", false, wideCorner, true},
        {"perspective past a side", false, pastWideCorner, false},
        {"perspective behind", false, behind, false},
    };
    for (const Case& c : cases) {
        Engine::Camera* camera = Make(c.orthographic);
        EXPECT_EQ(Engine::Frustum::FromCamera(*camera).Sees(c.box), c.seen) << c.what;
        Engine::DestroyNow(&camera->Owner());
    }
}

TEST_F(CameraTest, PlanesFaceInwardInTheirOrder) {
    Engine::Camera* camera = Make(true);
    const Engine::Frustum f = Engine::Frustum::FromCamera(*camera);
    // A point p is inside a plane when normal · p + distance is at least 0. For the left plane x +
    // 10 >= 0 means x >= -10; for the far plane -z + 90 >= 0 means z <= 90.
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const float distances[6] = {10, 10, 5, 5, 9, 90}; // left, right, bottom, top, near (z -9), far (z 90)
    for (int i = 0; i < 6; ++i) {
        ExpectNear(f.planes[i].normal, normals[i], "normal");
        EXPECT_NEAR(f.planes[i].distance, distances[i], 1e-3f) << "plane " << i;
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSetAndMainNeedsTheMark) {
    Engine::Camera* camera = Make(true);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // The camera itself is not touched here, so its aspect has to follow the new size: 400 / 100 =
    // 4.
    Engine::Screen::SetSize(400, 100);
    EXPECT_FLOAT_EQ(camera->Aspect(), 4.0f);
    EXPECT_EQ(Engine::Screen::Width(), 400);
    camera->SetAspect(1.5f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1.5f);
    // Going back to the screen's aspect gives 4, the current size, not the 2 it had when the
    // camera was made.
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->Aspect(), 4.0f);

    // The camera exists and is enabled, yet without the mark it is not picked.
    EXPECT_EQ(Engine::Camera::Main(), nullptr);
    camera->SetMain(true);
    EXPECT_EQ(Engine::Camera::Main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Engine::Camera::Main(), nullptr) << "a disabled camera is not the main one";
}

} // namespace
