// The pull mixer: sample values for volume, pan, pitch and loop, the play states, distance
// roll-off, the listener's volume, pause and tap, the frame pump, the master limiter, and no
// allocation.

#include "Engine/audio/Limiter.h"
#include "Engine/audio/SoundClip.h"
#include "Engine/audio/SoundListener.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/audio/SoundSystem.h"
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "support/CountingAllocator.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace Engine;

// Each test gets its own host with output at 4 Hz, slow enough to write expected mixes out sample
// by sample: one output frame is a quarter of a second. Tests about timing or loudness set a
// higher rate themselves.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ResetForTests();
        Log::SetStandardOutput(false);
        host = std::make_unique<Host>();
        sound().SetOutputRate(4); // clips at 4 Hz play one clip frame per output frame
    }
    void TearDown() override { host.reset(); }

    SoundSystem& sound() { return host->Sound(); }

    // Makes an object in the current host with a mono 4 Hz clip on it. The source is silent until
    // the test calls Play, which leaves time to set pan, pitch or loop first.
    SoundSource& Source(std::vector<float> mono, float volume = 1.0f, Vector3 at = {}) {
        SceneObject* object = SceneObject::Create("source");
        object->GetTransform().SetLocalPosition(at);
        auto* source = object->AddComponent<SoundSource>();
        source->SetClip(SoundClip::FromSamples("clip", 1, 4, std::move(mono)));
        source->volume = volume;
        return *source;
    }

    // Mixes `frames` stereo frames and returns them.
    std::vector<float> Mix(std::size_t frames) {
        // The filler is a value no test expects, so a sample that Mix failed to write, or added to
        // instead of replacing, shows up at once.
        std::vector<float> out(frames * 2, -9.0f);
        sound().Mix(out);
        return out;
    }
    // Stereo frames are interleaved, left first: even indices are left, odd ones right.
    static std::vector<float> Left(const std::vector<float>& mix) {
        std::vector<float> out;
        for (std::size_t i = 0; i < mix.size(); i += 2)
            out.push_back(mix[i]);
        return out;
    }
    static std::vector<float> Right(const std::vector<float>& mix) {
        std::vector<float> out;
        for (std::size_t i = 1; i < mix.size(); i += 2)
            out.push_back(mix[i]);
        return out;
    }

    std::unique_ptr<Host> host;
};

void ExpectSamples(const std::vector<float>& actual, const std::vector<float>& expected, const char* what) {
    // A size mismatch leaves this helper before the loop can read past the shorter list; the
    // calling test still carries on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " [" << i << "]";
}

TEST_F(MixerTest, TwoSourcesSumWithVolumePanPitchAndLoop) {
    SoundSource& a = Source({0.5f, 0.5f, 0.5f, 0.5f}, 0.5f);
    a.pan = -1.0f; // all left
    SoundSource& b = Source({0.1f, 0.2f, 0.3f, 0.4f});
    b.pan = 0.5f; // left at half
    b.pitch = 2.0f;
    b.loop = true;
    a.Play();
    b.Play();

    // Left frame 0 is 0.5 * 0.5 from a plus 0.1 * 0.5 from b, 0.30; frame 1 is 0.25 + 0.3 * 0.5,
    // 0.40. Once a has ended, b's half alone remains: 0.05 and 0.15.
    const std::vector<float> mix = Mix(6);
    // a plays its four frames and ends; b reads every second frame, round and round.
    ExpectSamples(Left(mix), {0.30f, 0.40f, 0.30f, 0.40f, 0.05f, 0.15f}, "left");
    // Nothing of a reaches the right, and b's pan leaves that side at full volume.
    ExpectSamples(Right(mix), {0.1f, 0.3f, 0.1f, 0.3f, 0.1f, 0.3f}, "right");
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying());
}

TEST_F(MixerTest, SlowPitchInterpolatesBetweenFrames) {
    SoundSource& s = Source({0.0f, 0.8f});
    // The read position goes 0, 0.5, 1, 1.5, 2. At 0.5 the two frames blend to 0.4, and at 1.5 the
    // last frame blends with silence to 0.4 again.
    s.pitch = 0.5f;
    s.Play();
    // Past the last frame a clip that does not loop fades towards silence, then ends.
    ExpectSamples(Left(Mix(5)), {0.0f, 0.4f, 0.8f, 0.4f, 0.0f}, "half speed");
    EXPECT_FALSE(s.IsPlaying());

    // With looping, position 1.5 blends 0.8 with the first frame instead of silence. That frame is
    // 0.0, so the samples match the run above and only the play state tells the two apart.
    s.loop = true;
    s.Play();
    ExpectSamples(Left(Mix(5)), {0.0f, 0.4f, 0.8f, 0.4f, 0.0f}, "looping half speed");
    EXPECT_TRUE(s.IsPlaying());
}

// A 16-bit clip is kept as its PCM, half the memory of floats, and is heard exactly as the
// floats it decodes to: mono and stereo, at a pitch that blends neighbouring frames, looping.
TEST_F(MixerTest, ASixteenBitClipMixesExactlyAsItsDecodedFloats) {
    // Holds both ends of the 16-bit range. The eight values make eight mono frames or four stereo
    // ones.
    const std::vector<std::int16_t> pcm = {0, 12000, -32768, 32767, -7, 301, 25000, -16000};
    for (const int channels : {1, 2}) {
        const std::vector<std::uint8_t> wav =
            TestSupport::WavFile(1, channels, 4, 16, TestSupport::Pcm16(pcm));
        const auto kept = SoundClip::DecodeWav(wav, "kept");
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->Pcm16Samples().size(), pcm.size());
        EXPECT_TRUE(kept->FloatSamples().empty());
        const std::vector<float> floats = kept->Samples();
        ASSERT_EQ(floats.size(), pcm.size());
        // Dividing by 32768, a power of two, is exact in a float for these values, so plain
        // equality is enough.
        EXPECT_EQ(floats[2], -1.0f);
        EXPECT_EQ(floats[1], 12000.0f / 32768.0f);
        const auto asFloats = SoundClip::FromSamples("floats", channels, 4, floats);
        // Each heard by a fresh mixer: the limiter carries its state from one block to the next.
        const auto heard = [&](const std::shared_ptr<const SoundClip>& clip) {
            host.reset();
            host = std::make_unique<Host>();
            // The rate from SetUp belonged to the old host and has to be given again.
            sound().SetOutputRate(4);
            SceneObject* object = SceneObject::Create("source");
            auto* source = object->AddComponent<SoundSource>();
            source->SetClip(clip);
            source->pitch = 0.75f;
            source->pan = 0.3f;
            source->loop = true;
            source->Play();
            // At pitch 0.75 the thirteenth frame reads position 9, past the end of the eight mono
            // frames and twice past the four stereo ones, so both cases cover the loop seam.
            return Mix(13);
        };
        // Compared for exact equality, not within a tolerance: the two storage forms must give
        // identical output.
        EXPECT_EQ(heard(kept), heard(asFloats)) << channels << " channels";
    }
}

TEST_F(MixerTest, PauseHoldsThePositionStopRewindsAndTheEndFreesTheSource) {
    SoundSource& s = Source({0.1f, 0.2f, 0.3f, 0.4f});
    s.Play();
    ExpectSamples(Left(Mix(2)), {0.1f, 0.2f}, "first half");

    s.Pause();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsPaused());
    ExpectSamples(Left(Mix(2)), {0.0f, 0.0f}, "paused");
    // Two frames at 4 Hz are half a second, and the two paused frames add nothing to it.
    EXPECT_FLOAT_EQ(s.Time(), 0.5f);

    s.UnPause();
    ExpectSamples(Left(Mix(3)), {0.3f, 0.4f, 0.0f}, "second half, then the end");
    EXPECT_FALSE(s.IsPlaying());
    // Running off the end rewinds just as Stop does, so the next Play starts at the first frame.
    EXPECT_FLOAT_EQ(s.Time(), 0.0f);

    s.Play();
    // Moves the position off zero, so that the rewind by Stop can be seen.
    Mix(1);
    s.Stop();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_FLOAT_EQ(s.Time(), 0.0f);
    ExpectSamples(Left(Mix(2)), {0.0f, 0.0f}, "stopped");
    s.UnPause(); // unpausing a stopped source plays nothing
    ExpectSamples(Left(Mix(1)), {0.0f}, "still stopped");
}

TEST_F(MixerTest, MutedDelayedAndInactiveSources) {
    SoundSource& muted = Source({0.1f, 0.2f, 0.3f, 0.4f});
    muted.mute = true;
    muted.Play();
    ExpectSamples(Left(Mix(2)), {0.0f, 0.0f}, "muted");
    // The two muted frames used up 0.1 and 0.2, so sound returns at 0.3.
    muted.mute = false;
    ExpectSamples(Left(Mix(2)), {0.3f, 0.4f}, "a muted source kept playing");

    // The first source has no frames left by now, so the new one is heard alone.
    SoundSource& late = Source({0.5f, 0.25f});
    late.PlayDelayed(0.5f); // two output frames at 4 Hz
    // A source counts as playing while it still waits out its delay.
    EXPECT_TRUE(late.IsPlaying());
    ExpectSamples(Left(Mix(4)), {0.0f, 0.0f, 0.5f, 0.25f}, "delayed");

    SoundSource& hidden = Source({0.5f, 0.5f});
    hidden.Play();
    hidden.Owner().SetActive(false);
    ExpectSamples(Left(Mix(1)), {0.0f}, "inactive object");
    EXPECT_FALSE(hidden.IsPlaying());
    // Switching the object back on does not resume the sound; it would need a new Play.
    hidden.Owner().SetActive(true);
    ExpectSamples(Left(Mix(1)), {0.0f}, "switching off stopped it");
}

TEST_F(MixerTest, LinearRollOffBetweenMinimumAndMaximumDistance) {
    SceneObject* ear = SceneObject::Create("ear");
    // The ear stands away from the origin and the sources are placed around it. Measured from the
    // origin, even the case at distance 0 would be 100 away and silent.
    ear->GetTransform().SetLocalPosition({100.0f, 0.0f, 0.0f});
    ear->AddComponent<SoundListener>();
    struct Case {
        float distance;
        float blend;
        float gain;
    };
    // Between 1 and 10 the gain falls in a straight line: at 5.5 it is (10 - 5.5) / (10 - 1) =
    // 0.5. The blend then mixes that with full volume, so 0.5 gives 0.75 and 0 ignores distance.
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f},  {1.0f, 1.0f, 1.0f},  {5.5f, 1.0f, 0.5f},  {10.0f, 1.0f, 0.0f},
        {20.0f, 1.0f, 0.0f}, {5.5f, 0.5f, 0.75f}, {20.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // At half scale, under the master limiter's ceiling.
        SoundSource& s = Source({0.5f, 0.5f}, 1.0f, {100.0f, c.distance, 0.0f});
        s.spatialBlend = c.blend;
        s.minDistance = 1.0f;
        s.maxDistance = 10.0f;
        s.Play();
        const std::vector<float> mix = Mix(1);
        EXPECT_NEAR(mix[0], 0.5f * c.gain, 1e-6f) << "distance " << c.distance << " blend " << c.blend;
        // The clip has a second frame left, which would otherwise be added to the next case's mix.
        s.Stop();
    }
    // Equal distances leave no range to divide by, so the roll-off becomes a step: full volume
    // inside, silence outside.
    EXPECT_FLOAT_EQ(SoundSource::RollOff(3.0f, 5.0f, 5.0f), 1.0f);
    EXPECT_FLOAT_EQ(SoundSource::RollOff(6.0f, 5.0f, 5.0f), 0.0f);
}

TEST_F(MixerTest, ListenerVolumePauseAndTap) {
    SoundSource& follows = Source({0.4f, 0.4f, 0.4f, 0.4f});
    follows.loop = true;
    follows.Play();
    std::vector<float> tapped;
    int channels = 0;
    // The tap copies the samples out, since a span only refers to memory owned elsewhere.
    const int tap = sound().AddTap([&](std::span<const float> samples, int c) {
        tapped.assign(samples.begin(), samples.end());
        channels = c;
    });

    sound().SetVolume(0.5f);
    std::vector<float> mix = Mix(1);
    EXPECT_NEAR(mix[0], 0.2f, 1e-6f);
    // The tap hears the finished mix, with the listener's volume already applied: 0.2, not 0.4.
    EXPECT_EQ(tapped, mix);
    EXPECT_EQ(channels, 2);

    SoundSource& own = Source({0.1f, 0.1f});
    own.followsListenerVolume = false;
    own.Play();
    // The first source gives 0.4 * 0.5 and the second its full 0.1, untouched by the listener's
    // volume.
    EXPECT_NEAR(Mix(1)[0], 0.3f, 1e-6f);

    sound().SetPaused(true);
    EXPECT_EQ(Left(Mix(2)), (std::vector<float>{0.0f, 0.0f}));
    sound().SetPaused(false);
    // The second source has just two frames and one was heard before the pause. Had time run on it
    // would have ended, leaving 0.2.
    EXPECT_NEAR(Mix(1)[0], 0.3f, 1e-6f) << "nothing moved on while paused";

    // Volume is clamped, so a value above the range is stored as 1.
    sound().SetVolume(7.0f);
    EXPECT_FLOAT_EQ(sound().Volume(), 1.0f);
    sound().RemoveTap(tap);
    // Emptied after the removal, so that any further call to the tap would fill it again.
    tapped.clear();
    Mix(1);
    EXPECT_TRUE(tapped.empty());
}

TEST_F(MixerTest, TheFramePumpMixesTheFramesShareOfOutputTime) {
    // One step is 44100 / 64 = 689.0625 frames. The fraction must carry over from step to step:
    // dropping it would give 689 * 64 = 44096 in a second.
    sound().SetOutputRate(44100);
    std::size_t frames = 0;
    sound().AddTap([&](std::span<const float> samples, int c) {
        frames += samples.size() / static_cast<std::size_t>(c);
    });
    for (int i = 0; i < 64; ++i)
        host->Step(1.0f / 64.0f);
    EXPECT_EQ(frames, 44100u);
    EXPECT_EQ(sound().FramesMixed(), 44100u);
    // A step of no time mixes no frames, not even a minimum block.
    host->Step(0.0f);
    EXPECT_EQ(frames, 44100u);
}

TEST_F(MixerTest, MixingAllocatesNothing) {
    sound().SetOutputRate(44100);
    std::vector<float> tone(4410);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(i % 100) / 100.0f;
    // The clip runs at half the output rate, so even pitch 1 has to read between frames.
    auto clip = SoundClip::FromSamples("tone", 1, 22050, tone);
    SceneObject* ear = SceneObject::Create("ear");
    ear->AddComponent<SoundListener>();
    for (int i = 0; i < 32; ++i) {
        SceneObject* object = SceneObject::Create("s");
        object->GetTransform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        auto* s = object->AddComponent<SoundSource>();
        s->SetClip(clip);
        // The mix of settings covers looping and one-shot, placed and flat sources, with pitches
        // from 0.75 to 2.30. The one-shot clips run out within the counted mixes, so ending a
        // source is held to the no-allocation rule too.
        s->loop = i % 2 == 0;
        s->pitch = 0.75f + 0.05f * static_cast<float>(i);
        s->spatialBlend = i % 3 == 0 ? 1.0f : 0.0f;
        s->Play();
    }
    std::size_t tapped = 0;
    sound().AddTap([&](std::span<const float> samples, int) { tapped += samples.size(); });
    std::vector<float> out(2048);
    // Mixed once before counting starts, so buffers that grow on first use are not charged to the
    // steady state.
    sound().Mix(out);
    TestSupport::AllocationScope scope;
    for (int i = 0; i < 20; ++i) {
        sound().Mix(out);
        sound().Pump(1.0 / 64.0);
    }
    EXPECT_EQ(scope.Count(), 0u);
    // Shows that the tap really received samples while allocations were counted.
    EXPECT_GT(tapped, 0u);
}

// A loud effect: a tone at 0.9 of full scale, its phase and pitch set apart per effect.
std::vector<float> LoudTone(int rate, int index) {
    std::vector<float> tone(static_cast<std::size_t>(rate / 2));
    // Pitches run from 220 Hz for index 0 to 1663 Hz for index 39, below half of the 8000 Hz rate
    // the test uses.
    const double hertz = 220.0 + 37.0 * index;
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(0.9 * std::sin(2.0 * std::numbers::pi * hertz * static_cast<double>(i) / rate +
                                                    0.3 * index));
    return tone;
}

// The largest magnitude over both channels; a negative swing counts like a positive one.
float Peak(const std::vector<float>& mix) {
    float peak = 0.0f;
    for (float sample : mix)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

TEST_F(MixerTest, FortyLoudEffectsAtOnceNeverReachFullScale) {
    constexpr int rate = 8000;
    sound().SetOutputRate(rate);
    for (int i = 0; i < 40; ++i) {
        SceneObject* object = SceneObject::Create("shot");
        auto* s = object->AddComponent<SoundSource>();
        s->SetClip(SoundClip::FromSamples("shot", 1, rate, LoudTone(rate, i)));
        // Spread left, right and centre, so the two channels carry different sums.
        s->pan = i % 3 == 0 ? -0.5f : (i % 3 == 1 ? 0.5f : 0.0f);
        s->Play();
    }
    std::vector<float> mix(static_cast<std::size_t>(rate), 0.0f); // half a second of stereo
    sound().Mix(mix); // warms the limiter up; the block is checked too
    float peak = Peak(mix);
    float tapped = 0.0f;
    sound().AddTap([&](std::span<const float> samples, int) {
        for (float sample : samples)
            tapped = std::max(tapped, std::fabs(sample));
    });
    std::vector<float> block(512 * 2);
    TestSupport::AllocationScope scope;
    for (int i = 0; i < 8; ++i) {
        sound().Mix(block);
        peak = std::max(peak, Peak(block));
    }
    EXPECT_EQ(scope.Count(), 0u) << "the limiter allocates nothing";
    EXPECT_LE(peak, Limiter::kCeiling);
    EXPECT_LT(peak, 1.0f) << "no sample at full scale";
    EXPECT_LE(tapped, Limiter::kCeiling) << "the taps hear the limited mix";
    EXPECT_GT(peak, 0.5f) << "the mix is limited, not silenced";
}

TEST_F(MixerTest, AQuietSoundPassesTheLimiterUnchanged) {
    sound().SetOutputRate(4);
    // Peaks at half scale, which should leave the limiter's gain at 1.
    const std::vector<float> quiet = {0.1f, -0.3f, 0.5f, -0.2f};
    SoundSource& s = Source(quiet);
    s.Play();
    ExpectSamples(Left(Mix(4)), quiet, "before anything loud");

    // A loud moment lowers the gain; once it has passed the gain comes all the way back.
    SoundSource& loud = Source({3.0f, -3.0f});
    // Float clips may exceed full scale: 3.0 goes into the mix as it is and is left for the
    // limiter to bring down.
    loud.Play();
    const std::vector<float> limited = Mix(2);
    EXPECT_LE(Peak(limited), Limiter::kCeiling);
    // The gain drops in time for the very first loud sample, with no overshoot to let through.
    EXPECT_NEAR(std::fabs(limited[0]), Limiter::kCeiling, 1e-6f) << "the loudest sample meets the ceiling";
    // Forty frames are ten seconds at this rate, time for the gain to recover.
    Mix(40);
    s.Play();
    ExpectSamples(Left(Mix(4)), quiet, "after the loud moment has passed");
}

TEST_F(MixerTest, NonFiniteSamplesBecomeSilence) {
    Limiter limiter(4);
    // Two stereo frames: a NaN beside 0.25, then both infinities.
    std::vector<float> samples = {std::nanf(""), 0.25f, INFINITY, -INFINITY};
    limiter.Process(samples, 2);
    // Only the bad sample is silenced; the 0.25 sharing its frame survives.
    EXPECT_EQ(samples, (std::vector<float>{0.0f, 0.25f, 0.0f, 0.0f}));
    // An infinite peak must not count as loudness, or the gain would be pushed down for the sound
    // that follows.
    EXPECT_EQ(limiter.Gain(), 1.0f);
}

TEST_F(MixerTest, SourcesLeaveTheMixWhenDestroyed) {
    SoundSource& s = Source({0.5f, 0.5f});
    s.Play();
    EXPECT_EQ(sound().SourceCount(), 1u);
    Destroy(&s.Owner());
    // Lets the destruction go through without mixing any frames. The source reference must not be
    // used after this.
    host->Step(0.0f);
    EXPECT_EQ(sound().SourceCount(), 0u);
    EXPECT_EQ(Left(Mix(1)), std::vector<float>{0.0f});
}

} // namespace
