#pragma once

#include <span>

namespace Engine {

// The master output's peak limiter. Many loud sounds at once (a turret stretch fires dozens of
// shots and hits together) sum far past full scale; instead of clipping, the limiter lowers the
// gain of the whole mix at once to keep every sample at or under `kCeiling`, the headroom left
// below full scale, and lets it come back slowly. Without lookahead, so a mix that stays under
// the ceiling passes through untouched and without delay. Allocates nothing.
class Limiter {
public:
    // About -1 dB below full scale.
    static constexpr float kCeiling = 0.89f;
    // Time for the gain to recover most (1 - 1/e) of the way back to 1.
    static constexpr double kReleaseSeconds = 0.08;

    explicit Limiter(int rate = 44100) { SetRate(rate); }

    void SetRate(int rate);
    // Limits interleaved frames of `channels` samples in place; a sample that is not a finite
    // number becomes silence.
    void Process(std::span<float> samples, int channels);
    float Gain() const { return gain_; }
    void Reset() { gain_ = 1.0f; }

private:
    float gain_ = 1.0f;
    float release_ = 0.0f; // share of the way back to 1 recovered per frame
};

} // namespace Engine
