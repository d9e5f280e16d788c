// Pooled sources: fades, pauses, the stop action, random looping, and what a scene change does
// to a running fade.

#include "AudioTestSupport.h"

#include "Engine/objects/SceneObject.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

namespace AudioTests {
namespace {

using CallbackManagement::CallbackManager;

// Drives single pooled sources through fades, pauses, stops and random looping, and reads the
// volume and playing state after a counted number of steps. The set-up installs one table for all
// tests, with a ten-second sound, a half-second sound and a set of three clips. Fades advance as
// time is stepped, so a fade of 0.5 s takes 4 steps and the expected volumes follow from that
// count.
class AudioSourceCompTest : public AudioTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the fresh host and registers the clips
        // that the table names.
        AudioTest::SetUp();
        Table({Item("long"), Item("short", {"Sounds/short.wav"}),
               Item("set", {"Sounds/c0.wav", "Sounds/c1.wav", "Sounds/c2.wav"})});
    }
};

TEST_F(AudioSourceCompTest, AFadeOutStepsTheVolumeDownThenStops) {
    const AudioPlayHandle play = AudioManager::PlaySound("long");
    play->InternalStop(0.5f);
    std::vector<float> volumes;
    // Each step takes a quarter of the volume. The fourth would end the play and free the source,
    // so the volume is read three times and the end is checked separately.
    for (int i = 0; i < 3; ++i) {
        Steps(1);
        volumes.push_back(play->volume());
    }
    EXPECT_NEAR(volumes[0], 0.75f, 1e-5f);
    EXPECT_NEAR(volumes[1], 0.5f, 1e-5f);
    EXPECT_NEAR(volumes[2], 0.25f, 1e-5f);
    EXPECT_TRUE(play.IsPlaying());
    Steps(1);
    EXPECT_FALSE(play.IsPlaying());
}

TEST_F(AudioSourceCompTest, ASceneChangeCancelsTheFadeAndTheSoundPlaysOnWhereItWas) {
    const AudioPlayHandle play = AudioManager::PlaySound("long");
    play->InternalStop(1.0f);
    Steps(2);
    EXPECT_NEAR(play->volume(), 0.75f, 1e-5f);
    CallbackManager::CancelJobs(); // what the level-load-started event does
    // The fade had 6 steps left, so 10 would have finished it and stopped the sound. Cancelling
    // freezes the volume at 1 - 2/8 = 0.75, and nothing raises it again.
    Steps(10);
    EXPECT_TRUE(play.IsPlaying());
    EXPECT_NEAR(play->volume(), 0.75f, 1e-5f);
}

TEST_F(AudioSourceCompTest, PauseWithAFadeThenResumeAtFullVolume) {
    const AudioPlayHandle play = AudioManager::PlaySound("long");
    play->Pause(0.5f);
    Steps(2);
    EXPECT_NEAR(play->volume(), 0.5f, 1e-5f);
    play->Resume();
    // These steps run past the point where the pause fade would have ended, which shows that
    // Resume dropped the fade and did not merely reset the volume.
    Steps(4);
    EXPECT_FLOAT_EQ(play->volume(), 1.0f);
    EXPECT_FALSE(play->isPaused());
    EXPECT_TRUE(Engine(play).IsPlaying());

    // Left to run, the fade ends paused at volume 0; a paused source counts as busy.
    play->Pause(0.25f);
    Steps(3);
    EXPECT_TRUE(play->isPaused());
    EXPECT_FLOAT_EQ(play->volume(), 0.0f);
    EXPECT_TRUE(play.IsPlaying());
    EXPECT_NE(AudioManager::PlaySound("short").Get(), play.Get());

    play->Resume(0.5f);
    Steps(1);
    EXPECT_NEAR(play->volume(), 0.25f, 1e-5f);
    Steps(4);
    EXPECT_FLOAT_EQ(play->volume(), 1.0f);
}

TEST_F(AudioSourceCompTest, FadeInUsesItsVolumeFactor) {
    const AudioPlayHandle play = AudioManager::PlaySound("long");
    play->FadeIn(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(play->volume(), 1.0f) << "the play's volume stays until the first step";
    Steps(2);
    // The factor is the target of the fade: halfway through, the volume is half of 0.5. The fade
    // starts from 0, not from the volume the play had before.
    EXPECT_NEAR(play->volume(), 0.25f, 1e-5f);
    Steps(3);
    EXPECT_NEAR(play->volume(), 0.5f, 1e-5f);
}

TEST_F(AudioSourceCompTest, TheStopActionRunsOnceAtTheFirstEnd) {
    struct Case {
        const char* what;
        void (*end)(AudioSourceComp&);
    };
    // The first entry does nothing, so the clip runs out by itself. The replayed and faded-in
    // entries end twice: once at the restart and again when the half-second clip finishes within
    // the 8 steps. The action must have been used up by the first end.
    const Case cases[] = {
        {"clip ends", [](AudioSourceComp&) {}},
        {"stopped", [](AudioSourceComp& c) { c.InternalStop(); }},
        {"replayed", [](AudioSourceComp& c) { c._InternalPlay(); }},
        {"faded in", [](AudioSourceComp& c) { c.FadeIn(0.25f, 1.0f); }},
        {"disabled object", [](AudioSourceComp& c) { c.Owner().SetActive(false); }},
    };
    for (const Case& c : cases) {
        const AudioPlayHandle play = AudioManager::PlaySound("short");
        int runs = 0;
        play->WaitForMusicEnd([&runs] { ++runs; });
        EXPECT_EQ(runs, 0) << c.what;
        c.end(*play.Get());
        Steps(8);
        EXPECT_EQ(runs, 1) << c.what;
        play->InternalStop();
        // The object is enabled again because the last case switched it off. The repeated stop and
        // the enabling must not bring the action back.
        play->Owner().SetActive(true);
        EXPECT_EQ(runs, 1) << c.what;
    }
}

TEST_F(AudioSourceCompTest, StoppingASourceThatNeverPlayedLeavesItFree) {
    const AudioPlayHandle first = AudioManager::PlaySound("short");
    AudioSourceComp* fresh = AudioManager::Pool()[1].Get();
    fresh->InternalStop();
    fresh->InternalStop(0.25f);
    fresh->Pause(0.25f);
    // The steps cover both 0.25 s fades, yet at 0.375 s they stay within the first sound's half
    // second. Source 0 is therefore still busy and the next play has to take source 1.
    Steps(3);
    EXPECT_EQ(fresh->item, nullptr);
    fresh->Resume();
    EXPECT_FALSE(fresh->isPlaying());
    EXPECT_EQ(AudioManager::PlaySound("long").Get(), fresh);
    EXPECT_TRUE(first.IsPlaying());
}

TEST_F(AudioSourceCompTest, RandomLoopingPlaysClipAfterClipUntilStopped) {
    const AudioPlayHandle play = AudioManager::PlaySound("set");
    play->StartRandomLooping();
    // Ten seconds of clips of about one second: a clip follows the last one within a frame.
    int sounding = 0;
    for (int i = 0; i < 80; ++i) {
        Steps(1);
        if (Engine(play).IsPlaying()) ++sounding;
    }
    // The shortest clip has 8 frames, so with one silent step after each clip there are about 8
    // gaps in 80 steps. The limit of 70 leaves a little room.
    EXPECT_GE(sounding, 70);
    play->InternalStop();
    // This is 3.75 s, longer than any clip of the set, so a follow-up clip still waiting to start
    // would have had time to do so.
    Steps(30);
    EXPECT_FALSE(play.IsPlaying());
}

} // namespace
} // namespace AudioTests
