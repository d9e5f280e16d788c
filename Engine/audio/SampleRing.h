#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <span>

namespace Engine {

// A single-producer, single-consumer ring of float samples without locks: the main thread
// writes mixed output, the audio device thread reads it. Neither side ever waits.
class SampleRing {
public:
    // Capacity rounded up to a power of two.
    explicit SampleRing(std::size_t capacity);

    // Producer: writes as many samples as fit and returns that count.
    std::size_t Write(std::span<const float> samples);
    // Consumer: reads up to out.size() samples and returns that count.
    std::size_t Read(std::span<float> out);

    std::size_t Filled() const;
    std::size_t Capacity() const { return mask_ + 1; }

private:
    std::unique_ptr<float[]> data_;
    std::size_t mask_;
    std::atomic<std::size_t> head_{0}; // written by the producer
    std::atomic<std::size_t> tail_{0}; // written by the consumer
};

} // namespace Engine
