#pragma once

#include "Engine/core/Vector2.h"

#include <vector>

// Coin flips, percentages and ranges that avoid numbers or span two intervals, all drawn
// from the engine's shared generator.
class RandomExtension {
public:
    // True when a float draw between 0 and 100 is below `percentage`.
    static bool Percentage(float percentage);
    static bool Boolean();
    static int Sign();

    // A float from [min, minceil] or [maxfloor, max]: each valid interval has an even chance
    // whatever its length; 0 when neither is valid.
    static float Union(float min, float minceil, float maxfloor, float max);

    // An integer in [min, max) other than excludedNumber. Each side of it has an even chance;
    // an excludedNumber outside the range excludes nothing. No allowed value: argument error.
    static int Exclude(int min, int max, int excludedNumber);
    // An integer in [min, max) not in the list; argument error when there is none.
    static int Exclude(int min, int max, const std::vector<int>& excludedNumbers);

    static int Range(int min, int max);
    static float Range(float min, float max);
    static float Range(Engine::Vector2 v);
};
