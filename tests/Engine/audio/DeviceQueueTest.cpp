// The queue between the main thread and the audio device thread, and the device front end.

#include "Engine/audio/SampleRing.h"
#include "Engine/audio/SoundSystem.h"
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using namespace Engine;

TEST(SampleRingTest, WritesWhatFitsAndReadsWhatIsThere) {
    // Six is not a power of two, so the capacity asked for and the capacity given differ.
    SampleRing ring(6); // rounded up to 8
    EXPECT_EQ(ring.Capacity(), 8u);
    const std::vector<float> in = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ring.Write(in), 6u);
    std::vector<float> out(4);
    EXPECT_EQ(ring.Read(out), 4u);
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4}));
    // Wraps round the end; only the free room is taken.
    EXPECT_EQ(ring.Write(std::vector<float>{7, 8, 9, 10, 11, 12, 13}), 6u);
    // Two samples were still unread, so six of the seven offered fit and 13 is turned away.
    EXPECT_EQ(ring.Filled(), 8u);
    // Room for ten, but only eight are there; the last two places are left out of the comparison.
    std::vector<float> all(10);
    EXPECT_EQ(ring.Read(all), 8u);
    EXPECT_EQ(std::vector<float>(all.begin(), all.begin() + 8),
              (std::vector<float>{5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(ring.Read(all), 0u);
}

TEST(SampleRingTest, AProducerAndAConsumerThreadKeepEverySampleInOrder) {
    SampleRing ring(64);
    // Every whole number up to 200000 has an exact float, so each sample can carry its own index.
    constexpr int kCount = 200000;
    std::thread consumer([&] {
        // Blocks of 17 here and 13 on the writing side do not divide the 64 places, so transfers
        // cross the ring's end at shifting positions.
        std::vector<float> block(17);
        int expected = 0;
        bool ordered = true;
        while (expected < kCount) {
            const std::size_t got = ring.Read(block);
            for (std::size_t i = 0; i < got; ++i)
                ordered = ordered && block[i] == static_cast<float>(expected++);
        }
        EXPECT_TRUE(ordered);
    });
    int next = 0;
    std::vector<float> block(13);
    while (next < kCount) {
        const int n = std::min<int>(13, kCount - next);
        for (int i = 0; i < n; ++i)
            block[static_cast<std::size_t>(i)] = static_cast<float>(next + i);
        // A nearly full ring may take only part of the block, or none. Advancing by the accepted
        // count offers the rest again on the next turn.
        next +=
            static_cast<int>(ring.Write(std::span<const float>(block.data(), static_cast<std::size_t>(n))));
    }
    // The consumer uses the ring by reference, so it has to end before the ring does.
    consumer.join();
}

TEST(SoundDeviceTest, AnOpenDeviceTakesItsRateAndIsKeptFedByThePump) {
    Log::ResetForTests();
    Log::SetStandardOutput(false);
    // Must be set before the device is opened, as SDL picks its driver then; the dummy driver
    // needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Host host;
    host.Sound().SetOutputRate(22050);
    if (!host.Sound().OpenDevice()) GTEST_SKIP() << "no audio driver on this machine";
    EXPECT_TRUE(host.Sound().DeviceOpen());
    // The device may settle on another rate than the 22050 asked for, so just a positive one is
    // required.
    EXPECT_GT(host.Sound().OutputRate(), 0);
    host.Step(1.0f / 64.0f);
    const std::uint64_t mixed = host.Sound().FramesMixed();
    EXPECT_GT(mixed, 0u);
    // A frame with nothing consumed adds nothing: the queue is already at its mark.
    host.Sound().Pump(0.0);
    EXPECT_LE(host.Sound().FramesMixed() - mixed, static_cast<std::uint64_t>(host.Sound().OutputRate()));
    host.Sound().CloseDevice();
    EXPECT_FALSE(host.Sound().DeviceOpen());
    Log::ResetForTests();
}

} // namespace
