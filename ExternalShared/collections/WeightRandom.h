#pragma once

#include "ExternalShared/collections/Array.h"

#include <functional>
#include <vector>

// A weighted draw of choices 0 .. n-1 with a caller's reject rule (for example "not the same
// as last time"): each choice's chance is proportional to its weight among those accepted.
class WeightRandom {
public:
    // skip(choice, last) is true for a choice that must not come now.
    using Skip = std::function<bool(int choice, int last)>;

    explicit WeightRandom(const Vexo::Array<int>& weights);
    explicit WeightRandom(const std::vector<int>& weights);

    // With one entry it is returned without drawing. No entry, or a skip that rejects every
    // choice, is an argument error rather than an endless draw.
    int Next(const Skip& skip);

private:
    void AddChoice(int choice, int weight);

    std::vector<int> values; // every choice repeated by its weight
    int index = 0;
    int last = -1;
};
