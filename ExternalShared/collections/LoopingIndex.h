#pragma once

#include <string>

// A ring index over [0, Capacity): the cursor of row pools, button groups and frame
// animators. Every step, of any size and either sign, lands inside the ring; a ring of
// capacity 0 or less has no positions and stays at 0.
struct LoopingIndex {
    int Capacity = 0;

    LoopingIndex() = default;
    explicit LoopingIndex(int capacity) : Capacity(capacity) {}

    operator int() const { return current; }

    // Running count of the steps taken, not wrapped.
    int currentUnclampedIndex() const { return unclamped; }

    void Set(int index);
    void Next(int i = 1);
    void Previous();

    int NextIndex(int i) const { return Wrap(static_cast<long long>(current) + i); }
    int PreviousIndex(int i) const { return Wrap(static_cast<long long>(current) - i); }

    LoopingIndex next() const;
    LoopingIndex previous() const;

    std::string ToString() const;

private:
    int Wrap(long long position) const;

    int current = 0;
    int unclamped = 0;
};

int operator+(const LoopingIndex& index, int i);
int operator-(const LoopingIndex& index, int i);
