#pragma once

#include <vector>

namespace Engine {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
};

// A value over time through keys joined by straight lines; before the first key and after
// the last the end values hold. Keys stay sorted by time (a key at an existing time replaces it).
class Curve {
public:
    Curve() = default;
    Curve(std::initializer_list<CurveKey> keys);
    static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
        return Curve{{timeStart, valueStart}, {timeEnd, valueEnd}};
    }
    static Curve Constant(float timeStart, float timeEnd, float value) {
        return Linear(timeStart, value, timeEnd, value);
    }

    void AddKey(float time, float value);
    const std::vector<CurveKey>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }
    // 0 for a curve without keys.
    float Evaluate(float time) const;
    // Time of the last key (0 without keys).
    float Length() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<CurveKey> keys_;
};

} // namespace Engine
