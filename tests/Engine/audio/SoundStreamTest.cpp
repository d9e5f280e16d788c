// Streamed clips: the same samples as the whole decode, through a loop and a seek, a cut-off
// or damaged stream that ends playing cleanly, and damage found after the load reported and silent.

#include "Engine/audio/SoundStream.h"
#include "Engine/audio/SoundClip.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/audio/SoundSystem.h"
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/resources/Resources.h"
#include "support/CapturedLog.h"
#include "support/CountingAllocator.h"
#include "support/OggPages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace Engine;

std::vector<std::uint8_t> MenuMusicBytes() {
    Resources::ResetForTests();
    auto bytes = Resources::LoadBytes("Sounds/Music/main_menu.ogg");
    return bytes ? *bytes : std::vector<std::uint8_t>();
}

class SoundStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ResetForTests();
        Log::SetStandardOutput(false);
        bytes = MenuMusicBytes();
        ASSERT_FALSE(bytes.empty()) << "the generated music (target quabb_content)";
        std::string error;
        whole = SoundClip::Decode(bytes, "menu", &error);
        ASSERT_NE(whole, nullptr) << error;
        streamed = SoundClip::Load(bytes, "menu", &error);
        ASSERT_NE(streamed, nullptr) << error;
    }

    // The music with a page missing in the middle, or nothing for too short a file.
    std::vector<std::uint8_t> WithoutAMiddlePage() const {
        const std::vector<std::size_t> pages = TestSupport::OggPageStarts(bytes);
        if (pages.size() < 8) return {};
        std::vector<std::uint8_t> damaged = bytes;
        const std::size_t middle = pages.size() / 2;
        damaged.erase(damaged.begin() + static_cast<std::ptrdiff_t>(pages[middle]),
                      damaged.begin() + static_cast<std::ptrdiff_t>(pages[middle + 1]));
        return damaged;
    }

    // What one looping source of `clip` mixes: `frames` output frames from `seconds` into it.
    static std::vector<float> Played(const std::shared_ptr<const SoundClip>& clip, float pitch, float seconds,
                                     std::size_t frames) {
        Host host;
        host.Sound().SetOutputRate(clip->SampleRate());
        auto* source = SceneObject::Create("music")->AddComponent<SoundSource>();
        source->SetClip(clip);
        source->loop = true;
        source->pitch = pitch;
        source->Play();
        source->SetTime(seconds);
        std::vector<float> out(frames * SoundSystem::kChannels);
        for (std::size_t at = 0; at < out.size(); at += SoundSystem::kBlockFrames * SoundSystem::kChannels) {
            const std::size_t block =
                std::min(out.size() - at, SoundSystem::kBlockFrames * SoundSystem::kChannels);
            host.Sound().Mix(std::span<float>(out.data() + at, block));
        }
        return out;
    }

    std::vector<std::uint8_t> bytes;
    std::shared_ptr<const SoundClip> whole;
    std::shared_ptr<const SoundClip> streamed;
};

TEST_F(SoundStreamTest, LongOggIsStreamedWithTheLengthOfItsWholeDecode) {
    EXPECT_FALSE(whole->Streamed());
    EXPECT_TRUE(streamed->Streamed());
    EXPECT_TRUE(streamed->Samples().empty());
    EXPECT_EQ(streamed->Frames(), whole->Frames());
    EXPECT_EQ(streamed->Channels(), whole->Channels());
    EXPECT_EQ(streamed->SampleRate(), whole->SampleRate());
    // A short one is decoded whole, and what the whole decode refuses is refused the same way.
    const auto start = SoundClip::Load(TestSupport::FirstOggPages(bytes, 6), "start");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->Streamed());
    const std::vector<std::uint8_t> cut(bytes.begin(),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    std::string error;
    EXPECT_EQ(SoundClip::Load(cut, "cut", &error), nullptr);
    EXPECT_EQ(error, "Ogg 'cut': the stream is cut off");
}

TEST_F(SoundStreamTest, AStreamReadsTheWholeDecodesFramesAcrossTheEndAndBackAtTheStart) {
    auto stream = streamed->OpenStream();
    ASSERT_NE(stream, nullptr);
    const std::vector<float> samples = whole->Samples();
    const std::size_t frames = whole->Frames();
    const auto expectFrame = [&](std::size_t index) {
        const float* frame = stream->Frame(index);
        ASSERT_NE(frame, nullptr) << index;
        ASSERT_EQ(frame[0], samples[index * 2]) << index;
        ASSERT_EQ(frame[1], samples[index * 2 + 1]) << index;
    };
    EXPECT_EQ(stream->FirstFrame()[0], samples[0]);
    EXPECT_EQ(stream->FirstFrame()[1], samples[1]);
    for (std::size_t i = 0; i < 20000; ++i)
        expectFrame(i);
    // Far ahead (a seek), to the last frame, then back to the start and into the middle.
    for (std::size_t i = frames - 9000; i < frames; ++i)
        expectFrame(i);
    EXPECT_EQ(stream->Frame(frames), nullptr) << "past the end";
    for (std::size_t i = 0; i < 5000; ++i)
        expectFrame(i);
    for (std::size_t i = frames / 2 - 3; i < frames / 2 + 3; ++i)
        expectFrame(i);
}

TEST_F(SoundStreamTest, AStreamedLoopMixesTheSameSamplesAsTheDecodedOneAcrossItsEnd) {
    const float length = whole->Length();
    for (float pitch : {1.0f, 0.75f, 1.6f}) {
        SCOPED_TRACE(pitch);
        // From a quarter second before the end to well past the restart.
        const std::vector<float> expected = Played(whole, pitch, length - 0.25f, 44100);
        EXPECT_EQ(Played(streamed, pitch, length - 0.25f, 44100), expected);
    }
}

TEST_F(SoundStreamTest, MixingAStreamedLoopAllocatesNothing) {
    Host host;
    host.Sound().SetOutputRate(44100);
    auto* source = SceneObject::Create("music")->AddComponent<SoundSource>();
    source->SetClip(streamed);
    source->loop = true;
    source->Play();
    source->SetTime(whole->Length() - 0.05f);
    std::vector<float> out(2048);
    TestSupport::AllocationScope scope;
    for (int i = 0; i < 40; ++i)
        host.Sound().Mix(out);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SoundStreamTest, ACutOffOrDamagedStreamEndsCleanly) {
    const std::vector<std::size_t> pages = TestSupport::OggPageStarts(bytes);
    ASSERT_GE(pages.size(), 8u);
    const std::vector<std::uint8_t> cut(bytes.begin(),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(pages[pages.size() / 2]));
    std::vector<std::uint8_t> damaged = bytes;
    for (std::size_t i = pages[pages.size() / 2] + 60; i < pages[pages.size() / 2] + 400; ++i)
        damaged[i] ^= 0xA5;
    TestSupport::RepairOggChecksums(damaged);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {{"cut at a page in the middle", cut}, {"damaged in the middle", damaged}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stream = SoundStream::Open(std::make_shared<const std::vector<std::uint8_t>>(c.bytes));
        if (!stream) continue; // refused at the start is a clean end too
        std::size_t frames = 0;
        while (frames <= whole->Frames()) {
            const float* frame = stream->Frame(frames);
            if (frame == nullptr) break;
            ASSERT_TRUE(std::isfinite(frame[0]) && std::isfinite(frame[1])) << frames;
            ++frames;
        }
        EXPECT_LE(frames, whole->Frames());
        EXPECT_EQ(stream->Frame(frames), nullptr) << "it stays ended";
        EXPECT_NE(stream->Frame(0), nullptr) << "and plays again from the start";
    }
    EXPECT_EQ(SoundStream::Open(
                  std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.begin() + 20)),
              nullptr);
    EXPECT_EQ(SoundStream::Open(nullptr), nullptr);
}

// A page missing in the middle keeps the file's page structure and headers whole, so only the
// decode of the whole stream, after the load, can find it.
TEST_F(SoundStreamTest, DamageFoundAfterTheLoadIsLoggedOnceAndTheClipPlaysSilence) {
    const std::vector<std::uint8_t> damaged = WithoutAMiddlePage();
    ASSERT_FALSE(damaged.empty());
    std::string error;
    ASSERT_EQ(SoundClip::Decode(damaged, "whole", &error), nullptr);
    EXPECT_EQ(error, "Ogg 'whole': damaged audio data");

    TestSupport::CapturedLog log;
    const auto broken = SoundClip::Load(damaged, "broken", &error);
    ASSERT_NE(broken, nullptr) << "the load decodes none of the audio: " << error;
    EXPECT_TRUE(broken->Streamed());
    broken->WaitUntilChecked();
    EXPECT_TRUE(broken->Broken());
    std::size_t reports = 0;
    for (const LogEntry& entry : Log::Captured())
        if (entry.level == LogLevel::Error && entry.message == "Ogg 'broken': damaged audio data") ++reports;
    EXPECT_EQ(reports, 1u);
    const std::vector<float> played = Played(broken, 1.0f, 0.0f, 4096);
    EXPECT_TRUE(std::all_of(played.begin(), played.end(), [](float sample) { return sample == 0.0f; }));

    // The sound file passes the same check and plays.
    streamed->WaitUntilChecked();
    EXPECT_FALSE(streamed->Broken());
    EXPECT_FALSE(Log::Contains("Ogg 'menu'"));
    const std::vector<float> sound = Played(streamed, 1.0f, 0.0f, 4096);
    EXPECT_TRUE(std::any_of(sound.begin(), sound.end(), [](float sample) { return sample != 0.0f; }));
    // A decoded clip has no check to wait for.
    whole->WaitUntilChecked();
    EXPECT_FALSE(whole->Broken());
}

// The check keeps off the start that loaded the music: it begins a moment later, or at once
// when someone waits for it, and a clip that goes first ends it without waiting.
TEST_F(SoundStreamTest, TheWholeStreamIsCheckedAMomentAfterTheLoadOrOnceWaitedFor) {
    const std::vector<std::uint8_t> damaged = WithoutAMiddlePage();
    ASSERT_FALSE(damaged.empty());
    TestSupport::CapturedLog log;
    std::string error;
    const auto broken = SoundClip::Load(damaged, "late", &error);
    ASSERT_NE(broken, nullptr) << error;
    // Far less than the delay, far more than the check of so short a stream takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(broken->Broken()) << "not checked yet";
    broken->WaitUntilChecked();
    EXPECT_TRUE(broken->Broken());
    // A clip ended before its check began takes its thread with it, without the delay.
    const auto start = std::chrono::steady_clock::now();
    SoundClip::Load(damaged, "gone", &error).reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(SoundClip::kCheckDelaySeconds));
    EXPECT_FALSE(Log::Contains("Ogg 'gone'")) << "a check stopped early reports nothing";
}

} // namespace
