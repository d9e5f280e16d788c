#include "ExternalShared/collections/LoopingIndex.h"

#include <cstdint>

namespace {
// The running count wraps like a 32-bit counter instead of overflowing.
int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
} // namespace

void LoopingIndex::Set(int index) {
    current = Wrap(index);
    unclamped = index;
}

void LoopingIndex::Next(int i) {
    current = NextIndex(i);
    unclamped = WrapAdd(unclamped, i);
}

void LoopingIndex::Previous() {
    current = PreviousIndex(1);
    unclamped = WrapAdd(unclamped, -1);
}

LoopingIndex LoopingIndex::next() const {
    LoopingIndex result(Capacity);
    result.Set(NextIndex(1));
    return result;
}

LoopingIndex LoopingIndex::previous() const {
    LoopingIndex result(Capacity);
    result.Set(PreviousIndex(1));
    return result;
}

std::string LoopingIndex::ToString() const {
    std::string text = "[";
    text += std::to_string(current);
    text += ", (";
    text += std::to_string(Capacity);
    text += ")]";
    return text;
}

int LoopingIndex::Wrap(long long position) const {
    if (Capacity <= 0) return 0;
    long long wrapped = position % Capacity;
    if (wrapped < 0) wrapped += Capacity;
    return static_cast<int>(wrapped);
}

// With full wrapping, stepping back by -i is the same as stepping forward by i.
int operator+(const LoopingIndex& index, int i) { return index.NextIndex(i); }

int operator-(const LoopingIndex& index, int i) { return index.PreviousIndex(i); }
