/*
 * Checks the playback clock of a clip: how it advances with the host or by hand, and how it ends,
 * wraps, stops and rewinds. The clips carry no curves, so only the time and the playing flag are
 * observed.
 */
#include "Engine/render/ClipAnimation.h"

#include "Engine/HostTestSupport.h"
#include "Engine/loop/Time.h"

namespace {

using HostTests::HostTest;

class ClipAnimationTest : public HostTest {
protected:
    Engine::ClipAnimation* Make(Engine::ClipInfo clip) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Animated");
        return object->AddComponent<Engine::ClipAnimation>(std::move(clip));
    }
};

TEST_F(ClipAnimationTest, PlaysOnScaledTimeAndStopsAtTheEnd) {
    Engine::ClipAnimation* anim = Make({"Pop", 0.5f, false});
    anim->Play();
    host->Step(0.25f);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(anim->CurrentTime(), 0.25f);
    // 0.25 + 0.5 passes the end at 0.5, so the time is held there.
    host->Step(0.5f);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(anim->CurrentTime(), 0.5f);
}

TEST_F(ClipAnimationTest, StandsStillAtTimeScaleZero) {
    Engine::ClipAnimation* anim = Make({"Pop", 1.0f, false});
    anim->Play();
    Engine::Time::SetTimeScale(0.0f);
    host->Step(0.25f);
    EXPECT_FLOAT_EQ(anim->CurrentTime(), 0.0f);
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(ClipAnimationTest, LoopWrapsStopKeepsTimeRewindRestarts) {
    Engine::ClipAnimation* anim = Make({"Spin", 0.5f, true});
    anim->Play();
    // Advance moves the clip without a host step; 0.75 wraps once to 0.75 - 0.5 = 0.25.
    anim->Advance(0.75f);
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(anim->CurrentTime(), 0.25f);
    anim->Stop();
    anim->Advance(0.125f);
    EXPECT_FLOAT_EQ(anim->CurrentTime(), 0.25f);
    anim->Rewind();
    EXPECT_FLOAT_EQ(anim->CurrentTime(), 0.0f);
}

TEST_F(ClipAnimationTest, AnEmptyClipNeverPlays) {
    // A default clip is given, with no name, length or curves set.
    Engine::ClipAnimation* anim = Make({});
    anim->Play();
    EXPECT_FALSE(anim->IsPlaying());
}

} // namespace
