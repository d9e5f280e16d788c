#pragma once

#include <vector>

// A shuffle bag: each cycle of as many draws as it holds values returns every value once, in
// random order. Cycles are not linked, so a cycle may start with the value that ended the
// previous one.
class AntiRepeatRandom {
public:
    // The values offset, offset + 1, ..., offset + seed - 1.
    AntiRepeatRandom(int seed, int offset);

    // An argument error when the bag holds no value.
    int Next();

private:
    std::vector<int> values;
    int index = 0;
};
