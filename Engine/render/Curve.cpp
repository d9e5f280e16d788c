/*
 * Holds keys sorted by time, which AddKey keeps up and Evaluate relies on for its binary search.
 */
#include "Engine/render/Curve.h"

#include <algorithm>

namespace Engine {

Curve::Curve(std::initializer_list<CurveKey> keys) {
    for (const CurveKey& key : keys)
        AddKey(key.time, key.value);
}

void Curve::AddKey(float time, float value) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), time,
                               [](const CurveKey& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == time) {
        it->value = value;
        return;
    }
    keys_.insert(it, CurveKey{time, value});
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Written as a negation so a NaN time gives the first value instead of reaching the search.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The checks above guarantee a key on both sides; keys (0, 0) and (2, 10) at time 0.5 give
    // 2.5.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *it;
    const CurveKey& a = *(it - 1);
    const float span = b.time - a.time;
    if (!(span > 0.0f)) return b.value;
    return a.value + (b.value - a.value) * ((time - a.time) / span);
}

} // namespace Engine
