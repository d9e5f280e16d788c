#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace Engine {

// A source of raw 32-bit draws, uniform over the whole range.
class IRandomSource {
public:
    virtual uint32_t NextUInt32() = 0;
    virtual ~IRandomSource();
};

// Deterministic xorshift128 generator: the same seed gives the same sequence on every machine.
class XorShiftRandomSource : public IRandomSource {
public:
    explicit XorShiftRandomSource(uint32_t seed);
    void Seed(uint32_t seed);
    uint32_t NextUInt32() override {
        uint32_t t = x_ ^ (x_ << 11);
        x_ = y_;
        y_ = z_;
        z_ = w_;
        w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
        return w_;
    }

private:
    uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

// Hands out exactly the raw values a test pushed, first in first out. When nothing is pending
// it returns 0 (the low end of every range), so a test that under-feeds sees the minimum
// rather than a crash; check Pending() to catch that.
class ScriptedRandomSource : public IRandomSource {
public:
    uint32_t NextUInt32() override;
    void Push(uint32_t raw);
    // The raw value that makes Random::Value() return u (u clamped to [0, 1]; the nearest raw
    // value is taken, exact for 0, 1 and every u that is a multiple of 2^-24).
    void PushUnit(double u);
    // The raw value that makes Random::Range(min, max) return value. Throws
    // std::invalid_argument when value is outside [min, max); pushes nothing when max <= min
    // (such a draw takes no raw value) and value == min.
    void PushRange(int value, int min, int max);
    std::size_t Pending() const { return queue_.size(); }
    void Clear() { queue_.clear(); }

private:
    std::deque<uint32_t> queue_;
};

// The engine's shared generator. All state lives in one place; tests call ResetForTests().
class Random {
public:
    // Uniform in [minInclusive, maxExclusive); returns min without drawing when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform between the two; either end can come out. Also fine with max < min.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    static float Value();
    // A point inside or on the unit circle (two draws: angle, then radius).
    static Vector2 PointInCircle();
    // A point inside or on the unit sphere (three draws: two for the direction, one for radius).
    static Vector3 PointInSphere();
    // A point on the unit sphere (two draws: height, then angle).
    static Vector3 PointOnSphere();

    // Re-seeds the built-in generator (a source set with SetSource stays in use).
    static void Seed(uint32_t seed);
    // Draws come from `source` (not owned) until SetSource(nullptr) restores the built-in one.
    static void SetSource(IRandomSource* source);
    // The raw source in use.
    static IRandomSource& Source();
    // Built-in generator re-seeded with a fixed seed, and back in use (process-wide: tools use it).
    static void ResetForTests();

    static constexpr uint32_t TestSeed = 12345u;
};

// The platform's pseudo-random generator, an object of its own apart from the shared one.
class SeededRandom {
public:
    // Seeded from the clock.
    SeededRandom();
    explicit SeededRandom(int seed);
    // Draws from `source` (not owned; must outlive this object), for scripted tests.
    explicit SeededRandom(IRandomSource& source);

    // Uniform in [0, 1): raw / 2^32.
    double NextDouble();
    // Uniform in [0, INT_MAX).
    int Next();
    // Uniform in [0, maxExclusive); 0 without drawing for 0; throws std::invalid_argument when
    // maxExclusive < 0.
    int Next(int maxExclusive);
    // Uniform in [minInclusive, maxExclusive); min without drawing when they are equal; throws
    // std::invalid_argument when min > max.
    int Next(int minInclusive, int maxExclusive);
    // A byte 0..255.
    uint8_t NextByte();

private:
    uint32_t Raw() { return external_ != nullptr ? external_->NextUInt32() : own_.NextUInt32(); }

    XorShiftRandomSource own_;
    IRandomSource* external_ = nullptr;
};

} // namespace Engine
