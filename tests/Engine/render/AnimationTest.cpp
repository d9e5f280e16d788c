/*
 * Drives clip playback and a state machine through whole host frames and checks what they leave
 * behind. The tests put components on a scene object, advance time with host->Step and then read a
 * transform value, a state name or the calls a listener recorded. The clips follow straight lines,
 * so an expected position is the start value plus slope times elapsed time. Time adds up over the
 * steps of one test, so changing one step shifts the numbers expected after it.
 */
#include "Engine/HostTestSupport.h"
#include "Engine/objects/NamedMethods.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/ClipAnimation.h"
#include "Engine/render/StateAnimator.h"

#include <string>
#include <vector>

namespace {

using Engine::ClipInfo;
using Engine::Curve;

// Writes down every named call it answers.
class EventListener : public Engine::Behaviour, public Engine::NamedMethods {
public:
    std::vector<std::string> calls;
    // Returning false tells the caller that the name was not handled here. Only the two names the
    // tests use are recorded, as "method:text", so one string checks both the method and its
    // argument.
    bool CallMethod(std::string_view method, const Engine::MethodArgument& argument) override {
        if (method != "OnStep" && method != "OnLand") return false;
        calls.push_back(std::string(method) + ":" + argument.text);
        return true;
    }
};

// The empty path aims the curve at the object that carries the animation, not at a child. Position
// x runs from `from` at time 0 to `to` at `length`, so equal ends give a constant pose.
ClipInfo Slide(const std::string& name, float from, float to, float length, bool loop = false) {
    ClipInfo clip{name, length, loop};
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(clip.SetCurve("", "localPosition.x", Curve::Linear(0.0f, from, length, to)));
    return clip;
}

class AnimationTest : public HostTests::HostTest {
protected:
    Engine::SceneObject* object = nullptr;
    void SetUp() override {
        HostTest::SetUp();
        object = Engine::SceneObject::Create("Animated");
    }
    float X() const { return object->GetTransform().LocalPosition().x; }
};

TEST_F(AnimationTest, AClipMovesItsTransformAndLeavesTheEndPose) {
    auto* animation = object->AddComponent<Engine::ClipAnimation>(Slide("Move", 0.0f, 10.0f, 1.0f));
    // The name matters: the curve below finds this child by the path "Arm".
    Engine::SceneObject* child = Engine::SceneObject::Create("Arm", object->GetTransform());
    ClipInfo wave{"Wave", 1.0f, false};
    ASSERT_TRUE(wave.SetCurve("Arm", "localScale.y", Curve::Linear(0.0f, 1.0f, 1.0f, 3.0f)));
    EXPECT_FALSE(wave.SetCurve("Arm", "nonsense.q", Curve{})) << "an unknown property is refused";
    animation->AddClip(wave);

    ASSERT_TRUE(animation->Play());
    host->Step(0.25f);
    EXPECT_FLOAT_EQ(X(), 2.5f);
    // Total time is now 1.25, past the length of 1. The pose must be sampled at the clip's end,
    // giving 10 and not 12.5.
    host->Step(1.0f);
    EXPECT_FLOAT_EQ(X(), 10.0f) << "the last pose of a clip that ended this frame stays";
    EXPECT_FALSE(animation->IsPlaying());

    ASSERT_TRUE(animation->Play("Wave"));
    // Halfway along the line from 1 to 3 the scale is 1 + 0.5 * 2 = 2.
    host->Step(0.5f);
    EXPECT_FLOAT_EQ(child->GetTransform().LocalScale().y, 2.0f) << "a curve on a child by its path";
    EXPECT_FLOAT_EQ(X(), 10.0f) << "a clip that is not playing leaves its property alone";
}

TEST_F(AnimationTest, CrossFadeMovesWeightsAndBlendsThePose) {
    // Both clips hold a constant x, 0 and 10, so the blended x shows the weights alone. They loop
    // over 4 seconds, so neither can end by itself during the fade.
    auto* animation = object->AddComponent<Engine::ClipAnimation>(Slide("Left", 0.0f, 0.0f, 4.0f, true));
    animation->AddClip(Slide("Right", 10.0f, 10.0f, 4.0f, true));
    animation->Play("Left");
    host->Step(0.25f);
    ASSERT_TRUE(animation->CrossFade("Right", 0.5f));
    // Half of the 0.5 second fade has passed: 0.5 * 0 + 0.5 * 10 = 5.
    host->Step(0.25f);
    EXPECT_FLOAT_EQ(animation->State("Left")->Weight(), 0.5f);
    EXPECT_FLOAT_EQ(animation->State("Right")->Weight(), 0.5f);
    EXPECT_FLOAT_EQ(X(), 5.0f);
    host->Step(0.25f);
    EXPECT_FALSE(animation->IsPlaying("Left")) << "a clip faded out stops";
    EXPECT_FLOAT_EQ(animation->State("Right")->Weight(), 1.0f);
    EXPECT_FLOAT_EQ(X(), 10.0f);
}

TEST_F(AnimationTest, QueuedClipsWaitForThePlayingOne) {
    auto* animation = object->AddComponent<Engine::ClipAnimation>(Slide("First", 0.0f, 1.0f, 0.5f));
    animation->AddClip(Slide("Second", 5.0f, 6.0f, 0.5f));
    Engine::ClipState* queued = animation->PlayQueued("First");
    ASSERT_NE(queued, nullptr);
    EXPECT_TRUE(animation->IsPlaying("First")) << "with nothing playing a queued clip starts at once";
    animation->PlayQueued("Second");
    host->Step(0.25f);
    EXPECT_FALSE(animation->IsPlaying("Second"));
    // The two steps add up to exactly 0.5, the length of the first clip, so reaching the end
    // counts as ending and the queued clip starts within this same step.
    host->Step(0.25f);
    EXPECT_TRUE(animation->IsPlaying("Second")) << "it starts when the first ends";
    // The second clip is 0.25 into its 0.5 seconds, so x is 5 + 0.5 * 1 = 5.5. This holds only if
    // it started from time 0 when the first one ended.
    host->Step(0.25f);
    EXPECT_FLOAT_EQ(X(), 5.5f);
    EXPECT_EQ(animation->PlayQueued("Missing"), nullptr);
    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(AnimationTest, ClipEventsCallTheirMethodEachTimePlaybackPassesThem) {
    auto* listener = object->AddComponent<EventListener>();
    ClipInfo run{"Run", 1.0f, true};
    // The later event is added first on purpose of order: calls must come by event time, not in
    // the order of adding.
    run.AddEvent({0.5f, "OnStep", {"left", 0.0f, 0}});
    run.AddEvent({0.0f, "OnLand", {"start", 0.0f, 0}});
    auto* animation = object->AddComponent<Engine::ClipAnimation>(run);
    animation->Play();
    host->Step(0.25f);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"OnLand:start"}))
        << "an event at 0 fires as the clip starts";
    // Time lands exactly on 0.5 and the event fires, so the end of a step's time span belongs to
    // that step.
    host->Step(0.25f);
    EXPECT_EQ(listener->calls.back(), "OnStep:left");
    listener->calls.clear();
    // Time runs from 0.5 to 1.5. The event at 0.5 where the span begins must not fire again; the
    // wrap gives the start event, then the middle one is reached once.
    host->Step(1.0f); // once round: the start and the middle again
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"OnLand:start", "OnStep:left"}));
    listener->SetEnabled(false);
    listener->calls.clear();
    host->Step(1.0f);
    EXPECT_TRUE(listener->calls.empty()) << "a disabled receiver hears nothing";
}

TEST_F(AnimationTest, AnimatorTriggerTakesTheTransitionOnceAndHooksRun) {
    auto* listener = object->AddComponent<EventListener>();
    auto* animator = object->AddComponent<Engine::StateAnimator>();
    std::vector<std::string> hooks;
    animator->AddParameter("Jump", Engine::ParameterKind::Trigger);
    animator->AddParameter("JumpTime", Engine::ParameterKind::Float);
    Engine::AnimatorState idle{"Idle", Slide("IdleClip", 0.0f, 0.0f, 1.0f, true)};
    // The hook is set before AddState, which is handed the finished state.
    idle.onExit = [&hooks](Engine::StateAnimator&, int) { hooks.push_back("left Idle"); };
    const int idleIndex = animator->AddState(idle);
    Engine::AnimatorState jump{"Jump", Slide("JumpClip", 0.0f, 8.0f, 1.0f)};
    jump.clip.AddEvent({0.5f, "OnLand", {"mid", 0.0f, 0}});
    const int jumpIndex = animator->AddState(jump);
    // Conditions and SetTrigger refer to a parameter by this id rather than by its name.
    const int jumpId = Engine::StateAnimator::ParameterId("Jump");
    animator->AddTransition(
        {idleIndex, jumpIndex, {{jumpId, Engine::Condition::Test::IsTrue, 0.0f}}, false, 1.0f});
    // With no conditions, the exit time alone decides when this transition is taken.
    animator->AddTransition({jumpIndex, idleIndex, {}, true, 1.0f});

    host->Step(0.25f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetTrigger(jumpId);
    // The step that takes the transition also moves the new state on by its full 0.25, hence x = 8
    // * 0.25 = 2.
    host->Step(0.25f);
    EXPECT_EQ(animator->CurrentStateName(), "Jump");
    EXPECT_FALSE(animator->GetBool(jumpId)) << "the transition used the trigger up";
    EXPECT_EQ(hooks, (std::vector<std::string>{"left Idle"}));
    EXPECT_FLOAT_EQ(X(), 2.0f);
    host->Step(0.5f);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"OnLand:mid"}))
        << "the state's clip event reached its method";
    // Jump reaches 0.75 + 0.5 = 1.25, past its exit time. The extra step after it lets the test
    // hold whether the change comes in this step or the next.
    host->Step(0.5f);
    host->Step(0.25f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "back once the exit time is reached";

    animator->SetFloatParameter("Missing", 1.0f);
    EXPECT_TRUE(Engine::Log::Contains("no parameter", Engine::LogLevel::Warning));
}

TEST_F(AnimationTest, AFloatParameterCanPoseAStateAndSpeedScalesTime) {
    auto* animator = object->AddComponent<Engine::StateAnimator>();
    animator->AddParameter("JumpTime", Engine::ParameterKind::Float);
    Engine::AnimatorState jump{"Jump", Slide("JumpClip", 0.0f, 8.0f, 1.0f)};
    jump.timeParameter = Engine::StateAnimator::ParameterId("JumpTime");
    animator->AddState(jump);
    // The parameter poses the clip at 0.25, so x is 8 * 0.25 = 2. The clock would have given 8 *
    // 0.5 = 4.
    animator->SetFloatParameter("JumpTime", 0.25f);
    host->Step(0.5f);
    EXPECT_FLOAT_EQ(X(), 2.0f) << "the pose follows the parameter, not the clock";

    Engine::SceneObject* other = Engine::SceneObject::Create("Other");
    auto* runner = other->AddComponent<Engine::StateAnimator>();
    // No call starts this state: the first one added becomes current by itself.
    runner->AddState({"Run", Slide("RunClip", 0.0f, 8.0f, 1.0f)});
    // Half speed turns the 0.5 second step into 0.25 seconds of clip time, so x is again 2.
    runner->SetSpeed(0.5f);
    host->Step(0.5f);
    EXPECT_FLOAT_EQ(other->GetTransform().LocalPosition().x, 2.0f);
}

} // namespace
