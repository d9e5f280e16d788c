/*
 * Supplies random numbers in two separate ways. The static Random functions draw from one
 * process-wide state, which holds a built-in generator and an optional replacement source, while
 * each SeededRandom draws from its own generator or from a source handed to it. Both turn raw
 * 32-bit draws into ranges, but Random::Range takes a remainder and SeededRandom scales by
 * multiply and shift, so the same raw value gives different results. ScriptedRandomSource plugs
 * into either one and replays queued raw values.
 */
#include "Engine/core/Random.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace Engine {

namespace {

constexpr float kTwoPi = 6.28318530717959f;

uint32_t ClockSeed() {
    auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    auto bits = static_cast<uint64_t>(ticks);
    // Folds the high half of the tick count into the low half, so both affect the seed.
    return static_cast<uint32_t>(bits ^ (bits >> 32));
}

// The shared generator's whole state.
struct SharedState {
    XorShiftRandomSource builtIn{ClockSeed()};
    IRandomSource* active = nullptr;

    IRandomSource& Source() { return active != nullptr ? *active : builtIn; }
};

SharedState& Shared() {
    // Built on first use, so the clock is read then, and initialisation order between source files
    // does not matter.
    static SharedState state;
    return state;
}

} // namespace

IRandomSource::~IRandomSource() = default;

XorShiftRandomSource::XorShiftRandomSource(uint32_t seed) { Seed(seed); }

void XorShiftRandomSource::Seed(uint32_t seed) {
    // Spread one word over the four; the chain never leaves all four at zero.
    x_ = seed;
    y_ = x_ * 1812433253u + 1u;
    z_ = y_ * 1812433253u + 1u;
    w_ = z_ * 1812433253u + 1u;
}

uint32_t ScriptedRandomSource::NextUInt32() {
    if (queue_.empty()) return 0;
    uint32_t v = queue_.front();
    queue_.pop_front();
    return v;
}

void ScriptedRandomSource::Push(uint32_t raw) { queue_.push_back(raw); }

void ScriptedRandomSource::PushUnit(double u) {
    // Written as a negated comparison so that NaN also becomes 0.
    if (!(u > 0.0)) u = 0.0;
    if (u > 1.0) u = 1.0;
    queue_.push_back(static_cast<uint32_t>(std::llround(u * 4294967295.0)));
}

void ScriptedRandomSource::PushRange(int value, int min, int max) {
    if (max <= min) {
        if (value != min) throw std::invalid_argument("PushRange: an empty range only returns its minimum");
        return;
    }
    if (value < min || value >= max) throw std::invalid_argument("PushRange: value outside [min, max)");
    // Random::Range adds raw % span to min, and this offset is below the span, so it survives
    // unchanged. PushRange(7, 5, 10) queues 2, and 5 + 2 % 5 gives 7.
    queue_.push_back(static_cast<uint32_t>(static_cast<int64_t>(value) - static_cast<int64_t>(min)));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the distance from INT_MIN to INT_MAX does not fit in an int.
    auto span =
        static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(minInclusive));
    uint64_t raw = Shared().Source().NextUInt32();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(raw % span));
}

float Random::Value() { return static_cast<float>(Shared().Source().NextUInt32() / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
    float r = minInclusive + (maxInclusive - minInclusive) * Value();
    // Rounding in the product must not step outside the two ends.
    float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    if (r < lo) r = lo;
    if (r > hi) r = hi;
    return r;
}

Vector2 Random::PointInCircle() {
    float angle = Value() * kTwoPi;
    // The area within a radius grows with its square, so the square root keeps points from
    // crowding the centre. A draw of 0.25 gives radius 0.5.
    float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::PointOnSphere() {
    // Equal slices of height cover equal areas of a sphere, so a uniform z spreads points evenly.
    // Range keeps z within [-1, 1], so the square root below never gets a negative number.
    float z = Range(-1.0f, 1.0f);
    float angle = Value() * kTwoPi;
    float r = std::sqrt(1.0f - z * z);
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::PointInSphere() {
    Vector3 direction = PointOnSphere();
    // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 gives radius
    // 0.5.
    return direction * std::cbrt(Value());
}

void Random::Seed(uint32_t seed) { Shared().builtIn.Seed(seed); }

void Random::SetSource(IRandomSource* source) { Shared().active = source; }

IRandomSource& Random::Source() { return Shared().Source(); }

void Random::ResetForTests() {
    Shared().active = nullptr;
    Shared().builtIn.Seed(TestSeed);
}

SeededRandom::SeededRandom() : own_(ClockSeed()) {}

SeededRandom::SeededRandom(int seed) : own_(static_cast<uint32_t>(seed)) {}

SeededRandom::SeededRandom(IRandomSource& source) : own_(0u), external_(&source) {}

double SeededRandom::NextDouble() { return Raw() / 4294967296.0; }

int SeededRandom::Next() {
    // floor(raw / 2^32 * INT_MAX), done in integers: always below INT_MAX.
    return static_cast<int>((static_cast<uint64_t>(Raw()) * 2147483647u) >> 32);
}

int SeededRandom::Next(int maxExclusive) {
    if (maxExclusive < 0) throw std::invalid_argument("SeededRandom::Next: maxExclusive is negative");
    if (maxExclusive == 0) return 0;
    // Scales the raw value as a fraction of 2^32. With maxExclusive = 10, a raw value of 2^31
    // gives 5, and the largest raw value gives 9.
    return static_cast<int>((static_cast<uint64_t>(Raw()) * static_cast<uint64_t>(maxExclusive)) >> 32);
}

int SeededRandom::Next(int minInclusive, int maxExclusive) {
    if (minInclusive > maxExclusive)
        throw std::invalid_argument("SeededRandom::Next: minInclusive is greater than maxExclusive");
    if (minInclusive == maxExclusive) return minInclusive;
    auto span =
        static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(minInclusive));
    auto offset = static_cast<int64_t>((static_cast<uint64_t>(Raw()) * span) >> 32);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + offset);
}

uint8_t SeededRandom::NextByte() { return static_cast<uint8_t>(Next(256)); }

} // namespace Engine
