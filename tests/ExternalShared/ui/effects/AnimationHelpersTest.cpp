/*
 * Drives the animation helpers frame by frame with short synthetic clips and checks the poses,
 * names, counts and curves that come out. Clip tests build an animated object through the fixture,
 * hand its player to a helper, and advance time with Steps, so each expected value follows from
 * step count times step length. Several tests change the global time scale to separate scaled from
 * unscaled time, and put it back to 1 afterwards. The remaining tests cover particle bursts, index
 * checks on lists, and integer tweens at the limits of int.
 */
#include "Engine/core/Random.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/ClipAnimation.h"
#include "Engine/render/ParticleEmitter.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/runtime/RuntimeTestSupport.h"
#include "ExternalShared/ui/effects/AnimationEntry.h"
#include "ExternalShared/ui/effects/AnimationExtension.h"
#include "ExternalShared/ui/effects/AnimationPlayer.h"
#include "ExternalShared/ui/effects/AnimationRecorder.h"
#include "ExternalShared/ui/effects/IntTween.h"
#include "ExternalShared/ui/effects/ParticleSystemList.h"
#include "ExternalShared/ui/effects/RandomAnimationCollectionPlayer.h"
#include "ExternalShared/ui/effects/SpriteList.h"

#include <climits>
#include <string>
#include <vector>

using Engine::SceneObject;
using Engine::Vector3;

namespace {

// Runs a test's routine.
class RoutineHost : public Engine::Behaviour {};

// A clip that moves the root from x 0 to x 10 over `length` seconds.
Engine::ClipInfo Slide(const std::string& name, float length, bool loop = false) {
    Engine::ClipInfo clip;
    clip.name = name;
    clip.length = length;
    clip.loop = loop;
    // The position is linear in time, so x tells how far the clip has run: with a length of 2, x
    // is 2.5 after half a second.
    clip.SetCurve("", Engine::CurveProperty::PositionX, Engine::Curve::Linear(0.0f, 0.0f, length, 10.0f));
    return clip;
}

class AnimationHelpersTest : public RuntimeTests::FreshRuntimeTest {
protected:
    // `object` is an output: whatever it pointed to is replaced by the new scene object. The clips
    // are taken by value so that they can be moved into the player.
    Engine::ClipAnimation* Player(SceneObject*& object, std::vector<Engine::ClipInfo> clips) {
        object = SceneObject::Create("Animated");
        auto* player = object->AddComponent<Engine::ClipAnimation>();
        for (auto& clip : clips) player->AddClip(std::move(clip));
        return player;
    }
};

TEST_F(AnimationHelpersTest, EntryWithoutAClipNameDoesNothing) {
    SceneObject* object = nullptr;
    AnimationEntry entry;
    // The player is present and holds a real clip, so the refusals below come from the missing
    // name and not from a missing animation.
    entry.cachedAnimation = Player(object, {Slide("run", 1.0f)});
    EXPECT_FALSE(entry.AnimationExist());
    EXPECT_FALSE(entry.PlayAnimation(false, false, false));
    EXPECT_FALSE(entry.Sample());
    EXPECT_FALSE(entry.SampleEnd());
    EXPECT_FALSE(entry.Random());
    EXPECT_FALSE(entry.RollToEnd());
    EXPECT_FALSE(entry.Blend(1.0f));
    EXPECT_EQ(entry.Length(), 0.0f);
    EXPECT_FALSE(entry.IsPlaying());
}

// The draw between "a" and "b" is not seeded here, so the checks are written to hold for either
// name.
TEST_F(AnimationHelpersTest, EntryPlaysSamplesAndKeepsItsDrawnName) {
    SceneObject* object = nullptr;
    Engine::ClipAnimation* player = Player(object, {Slide("a", 2.0f), Slide("b", 4.0f)});
    AnimationEntry entry;
    entry.cachedAnimation = player;
    entry.AnimationNames = {"a", "b"};
    const std::string first = entry.CurrentAnimName();
    // With an even draw, an entry that drew again on each call would pass ten comparisons only
    // about once in 1024 runs.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(entry.CurrentAnimName(), first);
    EXPECT_EQ(entry.Length(), first == "a" ? 2.0f : 4.0f);

    // No step runs between sampling and reading the position, so sampling must pose the object at
    // once: x 10 at the end, x 0 at the start.
    EXPECT_TRUE(entry.SampleEnd());
    EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, 10.0f);
    EXPECT_TRUE(entry.Sample());
    EXPECT_FLOAT_EQ(object->GetTransform().LocalPosition().x, 0.0f);

    entry.ForceStopAnimation = true;
    EXPECT_FALSE(entry.PlayAnimation(false, false, false));
    entry.ForceStopAnimation = false;
    // The speed is set before playing and must still be 2 once the clip runs.
    entry.SetSpeed(2.0f);
    EXPECT_TRUE(entry.PlayAnimation(false, true, false));
    EXPECT_TRUE(entry.IsPlaying());
    EXPECT_EQ(entry.GetSpeed(), 2.0f);
    EXPECT_NE(AnimationEntry::PrintPlayigAnimations(*player).find(first + " / "), std::string::npos);
}

TEST_F(AnimationHelpersTest, ParticlesBurstWhenLoopingOrSilentAndStartOtherwise) {
    SceneObject* object = SceneObject::Create("Sparks");
    auto* looping = object->AddComponent<Engine::ParticleEmitter>();
    looping->playOnAwake = false;
    looping->loop = true;
    looping->maxParticles = 7;
    SceneObject* second = SceneObject::Create("Once");
    auto* once = second->AddComponent<Engine::ParticleEmitter>();
    once->playOnAwake = false;
    once->loop = false;
    AnimationEntry entry;
    entry.Particle = {looping, once};
    // The looping emitter bursts exactly 3 particles, while the other ignores the burst and simply
    // starts. The later call without a count leaves the looping emitter at its maximum of 7, not
    // at 3 + 7.
    entry.PlayParticle(3);
    EXPECT_EQ(looping->ParticleCount(), 3);
    EXPECT_TRUE(once->IsPlaying());
    entry.PlayParticle();
    EXPECT_EQ(looping->ParticleCount(), 7);
}

TEST_F(AnimationHelpersTest, WaitForFinishEndsOnceTheClipStops) {
    SceneObject* object = nullptr;
    Engine::ClipAnimation* player = Player(object, {Slide("hop", 0.5f)});
    AnimationEntry entry;
    entry.cachedAnimation = player;
    entry.AnimationName = "hop";
    entry.PlayAnimation(false, false, false);
    bool done = false;
    // This local hides the fixture's own `host` for the rest of the test.
    auto* host = object->AddComponent<RoutineHost>();
    // The entry and the flag are parameters, not captures, because a coroutine keeps its
    // parameters but not the lambda object, which is gone once this statement ends. Both are
    // references, so the locals they name must outlive the routine.
    host->StartRoutine([](AnimationEntry& e, bool& flag) -> Engine::Routine {
        co_await e.WaitForFinish();
        flag = true;
    }(entry, done));
    // Ten steps reach 0.2 s of a 0.5 s clip, so the wait must still hold. Forty more reach 1.0 s,
    // well past the end.
    Steps(10, 0.02f);
    EXPECT_FALSE(done);
    Steps(40, 0.02f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(AnimationExtension::SampleEnd(*player, "hop"));
    EXPECT_FALSE(AnimationExtension::SampleEnd(*player, "missing"));
}

TEST_F(AnimationHelpersTest, RecorderNamesEveryTransformByItsPath) {
    SceneObject* root = SceneObject::Create("Rig");
    SceneObject* first = SceneObject::Create("Arm");
    SceneObject* second = SceneObject::Create("Leg");
    SceneObject* grandchild = SceneObject::Create("Foot");
    first->GetTransform().SetParent(&root->GetTransform(), false);
    second->GetTransform().SetParent(&root->GetTransform(), false);
    grandchild->GetTransform().SetParent(&second->GetTransform(), false);
    auto* recorder = root->AddComponent<AnimationRecorder>();
    // The names are read before any step runs, so StartRecord must walk the hierarchy itself, and
    // the children have to be attached beforehand. Paths are relative to the recorder's object and
    // leave out its name "Rig".
    recorder->StartRecord();
    std::vector<std::string> names;
    for (const auto& entry : recorder->Recorded()) names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{"", "Arm", "Leg", "Leg/Foot"}));
    // Thirty steps of 1/30 s make one second, with the foot ending at x 2.9.
    for (int i = 0; i < 30; ++i) {
        grandchild->GetTransform().SetLocalPosition({i * 0.1f, 0.0f, 0.0f});
        Steps(1, 1.0f / 30.0f);
    }
    const Engine::ClipInfo clip = recorder->StopRecord();
    EXPECT_EQ(clip.name, "recordedanim");
    // Four recorded transforms with four curves each, including those that did not move.
    EXPECT_EQ(clip.curves.size(), 16u);
    EXPECT_NEAR(clip.length, 1.0f, 0.05f);
    bool found = false;
    for (const auto& curve : clip.curves) {
        if (curve.path == "Leg/Foot" && curve.property == Engine::CurveProperty::PositionX) {
            found = true;
            // One missing key is tolerated, as is a last key taken a frame early: 2.8 is still
            // within 0.11 of 2.9.
            EXPECT_GE(curve.curve.Keys().size(), 29u);
            EXPECT_NEAR(curve.curve.Keys().back().value, 2.9f, 0.11f);
        }
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(recorder->Recorded().empty());
}

TEST_F(AnimationHelpersTest, RecorderAddsNothingWhilePaused) {
    SceneObject* root = SceneObject::Create("Rig");
    auto* recorder = root->AddComponent<AnimationRecorder>();
    recorder->StartRecord();
    Steps(15, 1.0f / 30.0f);
    Engine::Time::SetTimeScale(0.0f);
    // The 15 steps before the pause make 0.5 s. These 60 would add two more seconds if the
    // recorder counted unscaled time.
    Steps(60, 1.0f / 30.0f);
    Engine::Time::SetTimeScale(1.0f);
    const Engine::ClipInfo clip = recorder->StopRecord();
    EXPECT_NEAR(clip.length, 0.5f, 0.05f);
}

TEST_F(AnimationHelpersTest, PlayerLoopsOnUnscaledTime) {
    SceneObject* object = nullptr;
    Player(object, {Slide("spin", 1.0f, true)});
    object->AddComponent<AnimationPlayer>();
    Engine::Time::SetTimeScale(0.0f);
    // A step of zero length lets the player start without using up any clip time.
    Steps(1, 0.0f);
    Steps(25, 0.02f); // half a second of unscaled time
    EXPECT_NEAR(object->GetTransform().LocalPosition().x, 5.0f, 0.3f);
    // The total is now 0.5 + 0.6 = 1.1 s, which wraps to 0.1 s in a one-second loop and so to x 1.
    Steps(30, 0.02f); // past the end: wraps round
    EXPECT_NEAR(object->GetTransform().LocalPosition().x, 1.0f, 0.5f);
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(AnimationHelpersTest, CollectionPlayerShufflesItsClipsAndCopesWithNone) {
    // The draws decide how often a clip is drawn twice in a row (which shortens its turn).
    Engine::Random::Seed(11);
    SceneObject* object = nullptr;
    Engine::ClipAnimation* player = Player(object, {Slide("a", 1.0f), Slide("b", 1.0f)});
    auto* shuffler = object->AddComponent<RandomAnimationCollectionPlayer>();
    Steps(1, 0.02f);
    EXPECT_EQ(shuffler->Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(player->IsPlaying());
    // Every clip end leads to the next one; both clips get their turn.
    int playingFrames = 0;
    bool playedA = false;
    bool playedB = false;
    // 200 steps of 0.02 s cover four seconds, or four full turns of a one-second clip. The limit
    // of 120 playing frames leaves room for turns that are cut short.
    for (int i = 0; i < 200; ++i) {
        Steps(1, 0.02f);
        playingFrames += player->IsPlaying() ? 1 : 0;
        playedA = playedA || player->IsPlaying("a");
        playedB = playedB || player->IsPlaying("b");
    }
    EXPECT_GT(playingFrames, 120);
    EXPECT_TRUE(playedA);
    EXPECT_TRUE(playedB);

    SceneObject* empty = SceneObject::Create("Empty");
    empty->AddComponent<Engine::ClipAnimation>();
    auto* nothing = empty->AddComponent<RandomAnimationCollectionPlayer>();
    Steps(3, 0.02f);
    EXPECT_TRUE(nothing->Names().empty());
}

TEST_F(AnimationHelpersTest, ListsCheckTheirIndices) {
    ParticleSystemList particles;
    EXPECT_EQ(particles.Count(), 0);
    EXPECT_THROW(particles.Item(0), Vexo::ArgumentOutOfRangeError);
    SpriteList sprites;
    // A list that was not set is an error, whereas one that is set but empty counts as 0.
    EXPECT_THROW(sprites.Count(), Vexo::NullReferenceError);
    sprites.List.emplace();
    EXPECT_EQ(sprites.Count(), 0);
}

TEST_F(AnimationHelpersTest, IntTweenNearTheEndsOfTheRangeDoesNotOverflow) {
    struct Case {
        const char* name;
        int from;
        int to;
    };
    // In each case the distance does not fit in an int: from -100 to INT_MAX is 2147483747, which
    // is 100 too many, and the last case spans 4294967295.
    const Case cases[] = {
        {"up to the largest", -100, INT_MAX},
        {"down to the smallest", 100, INT_MIN},
        {"from the smallest to the largest", INT_MIN, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IntTween* tween = IntTween::Get();
        // Sets the starting value and halts there. The callback is attached afterwards, so it
        // reports only the run towards c.to.
        tween->amount(c.from);
        tween->Stop();
        long long previous = c.from;
        int last = c.from;
        tween->OnRepaint = [&](int shown, int) { last = shown; };
        tween->amount(c.to);
        // The cap of 200 steps keeps a tween that fails to finish from hanging the test.
        for (int i = 0; i < 200 && tween->IsRunning(); ++i) {
            Steps(1, 0.1f);
            // An overflow would show as a jump against the direction of travel. Equal values are
            // allowed, since a step need not change the shown number.
            EXPECT_TRUE(c.to > c.from ? last >= previous : last <= previous);
            previous = last;
        }
        tween->Stop();
        // The end must be hit exactly. A float cannot hold INT_MAX, so a final value computed in
        // float would miss it.
        EXPECT_EQ(last, c.to);
        IntTween::Release(tween);
    }
}

} // namespace
