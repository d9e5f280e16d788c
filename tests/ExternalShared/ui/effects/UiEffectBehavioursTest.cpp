/*
 * Exercises UI behaviours that change scale, alpha, colour, position or vertices, and checks
 * limits over many frames where the motion is periodic. A test puts the behaviour on an object,
 * steps time and reads the result from the transform, renderer or image. Several effects take the
 * values they find at the start as their base, so scale, colour and position are set before the
 * component is added. What disabling does differs between them and is pinned down here: restore,
 * keep the last step, or go to zero.
 */
#include "Engine/core/Random.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/render/Drawing.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Camera.h"
#include "Engine/ui/Image.h"
#include "Engine/ui/InterfaceGroup.h"
#include "Engine/ui/Surface.h"
#include "Engine/ui/SurfaceRenderer.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "ExternalShared/ui/effects/Blink.h"
#include "ExternalShared/ui/effects/PopScaler.h"
#include "ExternalShared/ui/effects/Pulse.h"
#include "ExternalShared/ui/effects/UIAlphaPulsing.h"
#include "ExternalShared/ui/effects/UIFlashing.h"
#include "ExternalShared/ui/effects/UIPulsing.h"
#include "ExternalShared/ui/effects/UIScaleMeshEffect.h"
#include "ExternalShared/ui/effects/UISweeping.h"
#include "ExternalShared/ui/effects/UIWorldFollower.h"
#include "ExternalShared/ui/image/RuntimeImage.h"

#include <cmath>
#include <vector>

using Engine::SceneObject;
using Engine::Vector3;

namespace {

class UiEffectTest : public RuntimeTests::FreshRuntimeTest {
protected:
    // The time scale is global, so it goes back to 1 here however a test ends, before the base
    // tears down.
    void TearDown() override {
        Engine::Time::SetTimeScale(1.0f);
        FreshRuntimeTest::TearDown();
    }
    // An object with the given scale, switched off so components can be set up before they wake.
    SceneObject* Make(const char* name, Vector3 scale = {1.0f, 1.0f, 1.0f}) {
        // The object comes back active. A test that needs fields in place before the component
        // wakes calls SetActive(false) itself.
        SceneObject* object = SceneObject::Create(name);
        object->GetTransform().SetLocalScale(scale);
        return object;
    }
};

TEST_F(UiEffectTest, UIPulsingBeatsOnItsClockAndKeepsZAtOne) {
    struct Case {
        const char* name;
        bool unscaled;
        bool movesInPause;
    };
    const Case cases[] = {{"game time stands still in a pause", false, false},
                          {"unscaled time beats on", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The z of 5 makes it visible that the effect writes 1 there; x and y beat by 5 percent
        // about their own 2, from 1.9 to 2.1.
        SceneObject* object = Make("Pulsing", {2.0f, 2.0f, 5.0f});
        object->SetActive(false);
        auto* pulsing = object->AddComponent<UIPulsing>();
        pulsing->Unscaled = c.unscaled;
        object->SetActive(true);
        Steps(3, 0.1f);
        const Vector3 scale = object->GetTransform().LocalScale();
        EXPECT_EQ(scale.z, 1.0f);
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_GE(scale.x, 2.0f * 0.95f - 1e-5f);
        EXPECT_LE(scale.x, 2.0f * 1.05f + 1e-5f);
        Engine::Time::SetTimeScale(0.0f);
        // Read with the clock stopped and no step in between, so a difference afterwards is due to
        // the three paused steps.
        const float before = object->GetTransform().LocalScale().x;
        Steps(3, 0.1f);
        EXPECT_EQ(object->GetTransform().LocalScale().x != before, c.movesInPause);
        Engine::Time::SetTimeScale(1.0f);
        Engine::DestroyNow(object);
    }
}

TEST_F(UiEffectTest, DisablingPulseRestoresTheScaleButUIPulsingKeepsItsLastStep) {
    SceneObject* a = Make("Pulse", {3.0f, 3.0f, 3.0f});
    auto* pulse = a->AddComponent<Pulse>();
    SceneObject* b = Make("UIPulsing", {3.0f, 3.0f, 1.0f});
    auto* uiPulsing = b->AddComponent<UIPulsing>();
    Steps(4, 0.1f);
    // Both scales must have left 3 first, or a restored scale could not be told from one that
    // never moved.
    ASSERT_NE(a->GetTransform().LocalScale().x, 3.0f);
    const float last = b->GetTransform().LocalScale().x;
    ASSERT_NE(last, 3.0f);
    pulse->SetEnabled(false);
    uiPulsing->SetEnabled(false);
    Steps(2, 0.1f);
    EXPECT_EQ(a->GetTransform().LocalScale(), (Vector3{3.0f, 3.0f, 3.0f}));
    EXPECT_EQ(b->GetTransform().LocalScale().x, last);
}

// No step runs between the calls: the group's change reaches the component at once and switches it
// off or on. With CanCanvasOverride false the same change is ignored.
TEST_F(UiEffectTest, UIPulsingFollowsItsGroupsWhenAllowedTo) {
    SceneObject* object = SceneObject::Create("Button", Engine::TransformKind::Rect);
    auto* group = object->AddComponent<Engine::InterfaceGroup>();
    auto* pulsing = object->AddComponent<UIPulsing>();
    pulsing->CanCanvasOverride = true;
    group->SetInteractable(false);
    EXPECT_FALSE(pulsing->Enabled());
    group->SetInteractable(true);
    EXPECT_TRUE(pulsing->Enabled());
    pulsing->CanCanvasOverride = false;
    group->SetInteractable(false);
    EXPECT_TRUE(pulsing->Enabled());
}

TEST_F(UiEffectTest, PopScalerGrowsFirstThenShrinksAndASecondPopCancelsTheShrink) {
    SceneObject* object = Make("Button", {1.0f, 1.0f, 7.0f});
    auto* pop = object->AddComponent<PopScaler>();
    // A frame of zero length lets the component start without using up growth time.
    Steps(1, 0.0f);
    pop->Pop();
    Steps(5, 0.02f); // 0.1 s into the 0.2 s growth
    // The growth is half done, so the shrink is just noted and the pop stays active until the
    // growth has run its 0.2 s.
    pop->StopPop();
    EXPECT_TRUE(pop->IsActive());
    // That makes 0.22 s in all: the scale has reached 1.1 and may have begun to fall, hence the
    // wide tolerance.
    Steps(6, 0.02f); // growth ends, the deferred shrink starts
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.1f, 0.02f);
    Steps(15, 0.02f);
    EXPECT_FALSE(pop->IsActive());
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(object->GetTransform().LocalScale().z, 7.0f);

    pop->Pop();
    Steps(3, 0.02f);
    pop->StopPop();
    pop->Pop(); // clears the pending shrink
    // By 0.46 s the growth is long over, so resting at 1.1 and still active shows that no shrink
    // began.
    Steps(20, 0.02f);
    EXPECT_TRUE(pop->IsActive());
    EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.1f, 1e-4f);
}

TEST_F(UiEffectTest, WorldFollowerHidesBehindTheCameraAndNeedsATarget) {
    host->Draw().SetScreenSize(200, 100);
    SceneObject* cameraObject = SceneObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetMain(true);
    cameraObject->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    SceneObject* target = SceneObject::Create("Target");
    SceneObject* label = SceneObject::Create("Label", Engine::TransformKind::Rect);
    auto* follower = label->AddComponent<UIWorldFollower>();
    follower->FollowTransform(nullptr);
    // The target decides whether the component runs: null switches it off and a transform switches
    // it on.
    EXPECT_FALSE(follower->Enabled());
    follower->FollowTransform(&target->GetTransform());
    EXPECT_TRUE(follower->Enabled());
    Steps(1, 0.02f);
    EXPECT_EQ(label->GetTransform().LocalScale(), (Vector3{1.0f, 1.0f, 1.0f}));
    // The camera sits at z -10 looking along positive z, so -20 is behind it. Hiding is done by
    // scale 0, which leaves the component running to notice the target's return at z 5.
    target->GetTransform().SetPosition({0.0f, 0.0f, -20.0f}); // behind the camera
    Steps(1, 0.02f);
    EXPECT_EQ(label->GetTransform().LocalScale(), (Vector3{0.0f, 0.0f, 0.0f}));
    target->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    Steps(1, 0.02f);
    EXPECT_EQ(label->GetTransform().LocalScale(), (Vector3{1.0f, 1.0f, 1.0f}));
    const Vector3 screen = camera->ScreenPointOf({0.0f, 0.0f, 5.0f});
    const Engine::Vector2 anchored = label->GetRectangleTransform()->AnchoredPosition();
    EXPECT_NEAR(anchored.x, screen.x, 1e-3f);
    EXPECT_NEAR(anchored.y, screen.y, 1e-3f);
}

TEST_F(UiEffectTest, BlinkShowsAndHidesForTimesFromItsRanges) {
    SceneObject* object = SceneObject::Create("Blinker", Engine::TransformKind::Rect);
    object->SetActive(false);
    auto* renderer = object->AddComponent<Engine::SurfaceRenderer>();
    auto* blink = object->AddComponent<Blink>();
    // Equal ends fix the time shown at 0.5 s, while the hidden time is drawn between 1 and 2 s. In
    // frames of 10 ms that is 50 for one and 100 to 200 for the other, with a frame or two of
    // slack.
    blink->OnRange = {0.5f, 0.5f};
    blink->OffRange = {1.0f, 2.0f};
    object->SetActive(true);
    // Record the length of each phase in 10 ms frames.
    std::vector<std::pair<bool, int>> phases;
    for (int i = 0; i < 1000; ++i) {
        // Sampled before the step, so the first phase includes the state right after activation.
        const bool on = renderer->Alpha() == 1.0f;
        if (phases.empty() || phases.back().first != on) phases.emplace_back(on, 0);
        ++phases.back().second;
        Steps(1, 0.01f);
    }
    ASSERT_GE(phases.size(), 4u);
    EXPECT_TRUE(phases.front().first);
    for (std::size_t i = 0; i + 1 < phases.size(); ++i) { // the last phase is cut short
        SCOPED_TRACE(i);
        if (phases[i].first) {
            EXPECT_NEAR(phases[i].second, 50, 2);
        } else {
            EXPECT_GE(phases[i].second, 99);
            EXPECT_LE(phases[i].second, 201);
        }
    }
}

TEST_F(UiEffectTest, AlphaPulsingStaysAboveItsTargetAndEndsAtZero) {
    SceneObject* object = SceneObject::Create("Glow", Engine::TransformKind::Rect);
    object->SetActive(false);
    auto* renderer = object->AddComponent<Engine::SurfaceRenderer>();
    auto* pulsing = object->AddComponent<UIAlphaPulsing>();
    pulsing->TargetAlpha = 0.2f;
    object->SetActive(true);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Steps(1, 0.01f);
        lowest = std::min(lowest, renderer->Alpha());
        highest = std::max(highest, renderer->Alpha());
    }
    EXPECT_GE(lowest, 0.2f - 1e-5f);
    EXPECT_LT(lowest, 0.3f);
    EXPECT_GT(highest, 0.9f);
    // Takes effect without a step, and goes to 0 rather than to TargetAlpha or back to 1.
    pulsing->SetEnabled(false);
    EXPECT_EQ(renderer->Alpha(), 0.0f);
}

TEST_F(UiEffectTest, AlphaPulsingDrivesARuntimeImageBeforeTheRenderer) {
    SceneObject* object = SceneObject::Create("Glow", Engine::TransformKind::Rect);
    object->SetActive(false);
    auto* image = object->AddComponent<Vexo::UI::RuntimeImage>();
    auto* pulsing = object->AddComponent<UIAlphaPulsing>();
    pulsing->TargetAlpha = 0.5f;
    object->SetActive(true);
    Steps(20, 0.01f);
    // The image's own fade stays where it is; the pulse is its outside alpha.
    const Engine::SurfaceRenderer& drawn = image->Renderer();
    EXPECT_LT(drawn.Alpha(), 1.0f);
    EXPECT_GE(drawn.Alpha(), 0.5f - 1e-5f);
    // The drawn alpha is a product, the image's own fade times the pulse, so neither overwrites
    // the other.
    EXPECT_FLOAT_EQ(drawn.Alpha(), pulsing->Alpha() * image->internalAlpha());
    pulsing->SetEnabled(false);
    EXPECT_EQ(drawn.Alpha(), 0.0f);
}

TEST_F(UiEffectTest, FlashingStartsInvisibleAndKeepsItsColour) {
    SceneObject* object = SceneObject::Create("Flash", Engine::TransformKind::Rect);
    object->SetActive(false);
    auto* image = object->AddComponent<Engine::Image>();
    image->SetColor({1.0f, 0.5f, 0.25f, 1.0f});
    object->AddComponent<UIFlashing>();
    object->SetActive(true);
    EXPECT_EQ(image->GetColor().a, 0.0f);
    // Alpha is the absolute sine of three times the elapsed time. The first of the ten steps shows
    // time 0, so the tenth stands at 0.45 s: the sine of 1.35, about 0.976.
    Steps(10, 0.05f);
    EXPECT_NEAR(image->GetColor().a, std::fabs(std::sin(9 * 0.05f * 3.0f)), 1e-4f);
    EXPECT_EQ(image->GetColor().g, 0.5f);
}

TEST_F(UiEffectTest, SweepingStaysNearWhereItStarted) {
    SceneObject* object = Make("Cloud");
    // The start becomes the centre of the sweep on x and y, with at most 0.5 either way; z is not
    // kept, and the 3 turns to 0 on the first step.
    object->GetTransform().SetLocalPosition({4.0f, 2.0f, 3.0f});
    object->AddComponent<UISweeping>();
    float farthest = 0.0f;
    // Guards the distance check, which an object that never moves would pass as well.
    bool moved = false;
    for (int i = 0; i < 300; ++i) {
        Steps(1, 0.02f);
        const Vector3& p = object->GetTransform().LocalPosition();
        EXPECT_EQ(p.z, 0.0f);
        farthest = std::max(farthest, std::max(std::fabs(p.x - 4.0f), std::fabs(p.y - 2.0f)));
        moved = moved || p.x != 4.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(farthest, 0.5f + 1e-4f);
}

TEST_F(UiEffectTest, ScaleMeshEffectScalesTheGraphicsCorners) {
    SceneObject* object = SceneObject::Create("Big", Engine::TransformKind::Rect);
    object->GetRectangleTransform()->SetSizeDelta({10.0f, 10.0f});
    auto* image = object->AddComponent<Engine::Image>();
    auto* effect = object->AddComponent<UIScaleMeshEffect>();
    // Vertices change when the mesh is built, so a new factor has to leave the image dirty.
    effect->scaleFactor(2.0f);
    EXPECT_TRUE(image->IsDirty());
    Engine::VertexStream stream;
    stream.Vertices().push_back({{1.0f, -2.0f, 0.0f}});
    effect->ModifyMesh(stream);
    EXPECT_EQ(stream.Vertices()[0].position, (Vector3{2.0f, -4.0f, 0.0f}));
    // While disabled the stream passes through untouched; a second doubling would give 4 and -8.
    effect->SetEnabled(false);
    effect->ModifyMesh(stream);
    EXPECT_EQ(stream.Vertices()[0].position, (Vector3{2.0f, -4.0f, 0.0f}));
}

} // namespace
