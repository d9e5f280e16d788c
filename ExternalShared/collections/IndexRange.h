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

    // The number of indexes held; a range wider than an int counts is an overflow error.
    int Count() const;
    int Direction() const { return EndIndex < StartIndex ? -1 : 1; }

    bool Contains(int index) const;
    bool Contains(const IndexRange& other) const;

    // The values from StartIndex to EndIndex in the range's direction.
    std::vector<int> GetEnumerator() const;

    // Counts the values left, so a range that ends at either end of int needs no value
    // beyond it.
    class Iterator {
    public:
        Iterator(long long value, int step, long long remaining)
            : value_(value), step_(step), remaining_(remaining) {}
        int operator*() const { return static_cast<int>(value_); }
        Iterator& operator++() {
            value_ += step_;
            --remaining_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return remaining_ == other.remaining_; }

    private:
        long long value_;
        int step_;
        long long remaining_;
    };
    Iterator begin() const { return Iterator(StartIndex, Direction(), Span()); }
    Iterator end() const { return Iterator(EndIndex, Direction(), 0); }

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
    long long Span() const {
        return (EndIndex > StartIndex ? static_cast<long long>(EndIndex) - StartIndex
                                      : static_cast<long long>(StartIndex) - EndIndex) +
               1;
    }
    void ApplyEdit(const IndexRange& k, int delta);
};
