#include "Engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Engine {

void Limiter::SetRate(int rate) {
    if (rate <= 0) return;
    release_ = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * static_cast<double>(rate))));
}

void Limiter::Process(std::span<float> samples, int channels) {
    if (channels <= 0) return;
    const std::size_t step = static_cast<std::size_t>(channels);
    for (std::size_t frame = 0; frame + step <= samples.size(); frame += step) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < step; ++c) {
            float& sample = samples[frame + c];
            if (!std::isfinite(sample)) sample = 0.0f;
            peak = std::max(peak, std::fabs(sample));
        }
        if (gain_ < 1.0f) {
            gain_ += (1.0f - gain_) * release_;
            // Close enough to count as untouched, so a quiet mix comes out exactly as it went in.
            if (gain_ > 0.9999f) gain_ = 1.0f;
        }
        // All channels share one gain, so the stereo image stays where it was.
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        if (gain_ == 1.0f) continue;
        for (std::size_t c = 0; c < step; ++c) {
            float& sample = samples[frame + c];
            sample = std::clamp(sample * gain_, -kCeiling, kCeiling);
        }
    }
}

} // namespace Engine
