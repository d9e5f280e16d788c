/*
 * Shapes draws from the engine's generator into chances, signs and restricted ranges. Impossible
 * integer exclusions are refused before drawing, while two invalid float intervals yield 0.
 * Excluding one number picks a side and then draws within it; excluding a list redraws until a
 * number is allowed, so the two spread their results differently.
 */
#include "ExternalShared/collections/RandomExtension.h"

#include "Engine/core/Random.h"
#include "ExternalShared/collections/Errors.h"

#include <algorithm>
#include <cstdint>

bool RandomExtension::Percentage(float percentage) {
    return Engine::Random::Range(0.0f, 100.0f) < percentage;
}

bool RandomExtension::Boolean() { return Engine::Random::Value() > 0.5f; }

int RandomExtension::Sign() { return Engine::Random::Value() > 0.5f ? 1 : -1; }

float RandomExtension::Union(float min, float minceil, float maxfloor, float max) {
    const bool lower = min <= minceil;
    const bool upper = maxfloor <= max;
    if (!lower && !upper) return 0.0f;
    if (lower && upper) {
        return Engine::Random::Range(0, 100) < 50 ? Engine::Random::Range(min, minceil)
                                                  : Engine::Random::Range(maxfloor, max);
    }
    return lower ? Engine::Random::Range(min, minceil) : Engine::Random::Range(maxfloor, max);
}

int RandomExtension::Exclude(int min, int max, int excludedNumber) {
    // Widened to 64 bits because max - min can exceed an int.
    const std::int64_t size = static_cast<std::int64_t>(max) - min;
    const bool excludedInside = excludedNumber >= min && excludedNumber < max;
    if (size <= 0 || (size == 1 && excludedInside)) {
        throw Vexo::ArgumentError("The range holds no allowed value.", "max");
    }
    if (!excludedInside) return Engine::Random::Range(min, max);
    // At either edge one side is empty, so the draw uses the other side alone.
    if (excludedNumber == min) return Engine::Random::Range(excludedNumber + 1, max);
    if (excludedNumber + 1 == max) return Engine::Random::Range(min, excludedNumber);
    // For 0, 10 and excluded 2, the numbers 0 and 1 come up a quarter of the time each, 3 to 9 one
    // time in fourteen each.
    return Engine::Random::Value() <= 0.5f ? Engine::Random::Range(excludedNumber + 1, max)
                                           : Engine::Random::Range(min, excludedNumber);
}

int RandomExtension::Exclude(int min, int max, const std::vector<int>& excludedNumbers) {
    std::vector<int> inside;
    for (int n : excludedNumbers) {
        if (n >= min && n < max) inside.push_back(n);
    }
    std::sort(inside.begin(), inside.end());
    // Duplicates would inflate the count below: excluding 1, 1, 1 from [0, 3) would be refused
    // although 0 and 2 remain.
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    const std::int64_t size = static_cast<std::int64_t>(max) - min;
    if (size <= static_cast<std::int64_t>(inside.size())) {
        throw Vexo::ArgumentError("Every number of the range is excluded.", "excludedNumbers");
    }
    // Ends because the size check left at least one allowed number; the more numbers are excluded,
    // the more redraws it takes.
    while (true) {
        const int n = Engine::Random::Range(min, max);
        if (!std::binary_search(inside.begin(), inside.end(), n)) return n;
    }
}

int RandomExtension::Range(int min, int max) { return Engine::Random::Range(min, max); }

float RandomExtension::Range(float min, float max) { return Engine::Random::Range(min, max); }

float RandomExtension::Range(Engine::Vector2 v) { return Engine::Random::Range(v.x, v.y); }
