#pragma once

#include "Engine/audio/SampleRing.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace Engine {

// The desktop's audio output through SDL2: its callback only reads the ring the main thread
// fills and plays silence for what is missing.
class SoundDevice {
public:
    // None (and a log warning) when no output device opens.
    static std::unique_ptr<SoundDevice> Open(int requestedRate, int channels);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    int Rate() const { return rate_; }
    SampleRing& Queue() { return *ring_; }
    // Samples of device time queued ahead of it that keep it fed between frames.
    std::size_t TargetFill() const { return targetFill_; }
    std::uint64_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }

private:
    SoundDevice() = default;
    static void Callback(void* self, std::uint8_t* stream, int length);

    std::uint32_t id_ = 0;
    int rate_ = 0;
    // Made once the device's rate is known, before the device is started.
    std::unique_ptr<SampleRing> ring_;
    std::size_t targetFill_ = 0;
    std::atomic<std::uint64_t> underruns_{0};
};

} // namespace Engine
