/*
 * Passes samples from one thread to another through two running counts. Writing advances `head_`
 * and reading advances `tail_`; neither is wrapped, so their difference is the fill level and a
 * full ring differs from an empty one. The mask is applied only when indexing the data.
 */
#include "Engine/audio/SampleRing.h"

#include <algorithm>
#include <bit>

namespace Engine {

SampleRing::SampleRing(std::size_t capacity) {
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(capacity, 2));
    data_ = std::make_unique<float[]>(size);
    mask_ = size - 1;
}

std::size_t SampleRing::Write(std::span<const float> samples) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    const std::size_t tail = tail_.load(std::memory_order_acquire);
    const std::size_t count = std::min(samples.size(), Capacity() - (head - tail));
    for (std::size_t i = 0; i < count; ++i)
        data_[(head + i) & mask_] = samples[i];
    // Stored after the copy, so a reader that acquires this head also sees the samples.
    head_.store(head + count, std::memory_order_release);
    return count;
}

std::size_t SampleRing::Read(std::span<float> out) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t head = head_.load(std::memory_order_acquire);
    const std::size_t count = std::min(out.size(), head - tail);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = data_[(tail + i) & mask_];
    // Hands the slots back only once they are copied out.
    tail_.store(tail + count, std::memory_order_release);
    return count;
}

std::size_t SampleRing::Filled() const {
    return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire);
}

} // namespace Engine
