#pragma once

#include <string>
#include <utility>
#include <vector>

// An inclusive range of indexes that may run downwards (StartIndex above EndIndex).
class IndexRange {
public:
    int EndIndex = 0;
    int StartIndex = 0;

    IndexRange() = default;
    IndexRange(int start, int end) : EndIndex(end), StartIndex(start) {}
    virtual ~IndexRange() = default;

    int Count() const { return (EndIndex > StartIndex ? EndIndex - StartIndex : StartIndex - EndIndex) + 1; }
    int Direction() const { return EndIndex < StartIndex ? -1 : 1; }

    bool Contains(int index) const;
    bool Contains(const IndexRange& other) const;

    // The values from StartIndex to EndIndex in the range's direction.
    std::vector<int> GetEnumerator() const;

    class Iterator {
    public:
        Iterator(int value, int step) : value_(value), step_(step) {}
        int operator*() const { return value_; }
        Iterator& operator++() {
            value_ += step_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return value_ == other.value_; }

    private:
        int value_;
        int step_;
    };
    Iterator begin() const { return Iterator(StartIndex, Direction()); }
    Iterator end() const { return Iterator(EndIndex + Direction(), Direction()); }

    IndexRange Clone() const { return IndexRange(StartIndex, EndIndex); }
    void Reverse() { std::swap(StartIndex, EndIndex); }

    // Shifts the range by edits elsewhere in the sequence: each (range K, delta) entry, in
    // the given order, moves the range, or only its end, depending on where K lies.
    template <class Edits> void Offset(const Edits& deltaValues) {
        const bool swapped = EndIndex < StartIndex;
        if (swapped) Reverse();
        for (const auto& [k, d] : deltaValues)
            ApplyEdit(k, d);
        if (swapped) Reverse();
    }

    virtual std::string ToString() const;

private:
    void ApplyEdit(const IndexRange& k, int delta);
};
