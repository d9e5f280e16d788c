/*
 * Searches, copies, converts, sums and randomly picks from the framework's shared arrays. Array
 * handles share their elements, so Copy, Swap and Randomize change what every holder of the array
 * sees, even though they take const references. Lookups that return an element give T{} when
 * nothing matches, while lookups that return a position give -1. The unweighted picks build on
 * RandomIndex or draw from the engine's generator directly, and the weighted ones hand their
 * weights to the helpers in Vexo::Elements.
 */
#pragma once

#include "Engine/core/Random.h"
#include "ExternalShared/collections/Array.h"
#include "ExternalShared/collections/ElementText.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/collections/WeightedDraw.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Small helpers over the framework's arrays. A null array is an error (null reference)
// unless a form names what it yields; element reads outside the array are index errors.
namespace ArrayExtension {

// Items are joined without brackets; only an empty array prints as "[]", and a null one as "null"
// rather than throwing.
template <class T> std::string ToStringFull(const Vexo::Array<T>& array, std::string_view separator = ", ") {
    if (!array) return "null";
    if (array.Length() == 0) return "[]";
    std::string out;
    for (int i = 0; i < array.Length(); ++i) {
        if (i > 0) out += separator;
        out += Vexo::Elements::ToText(array[i]);
    }
    return out;
}

// ---- maxima ----

template <class T, class S> auto Max(const Vexo::Array<T>& array, S&& selector) {
    using V = std::decay_t<decltype(selector(array[0]))>;
    // The fallback is -1 converted to the selector's type, so an unsigned type yields its largest
    // value. A caller whose values can be -1 cannot tell this result from a real maximum.
    if (!array || array.Length() == 0) return static_cast<V>(-1);
    V best = selector(array[0]);
    for (int i = 1; i < array.Length(); ++i) {
        V value = selector(array[i]);
        if (value > best) best = value;
    }
    return best;
}
inline int Max(const Vexo::Array<int>& array) {
    return Max(array, [](int v) { return v; });
}
// A NaN in first place is returned, because no comparison with it is true; a later NaN is passed
// over for the same reason.
inline float Max(const Vexo::Array<float>& array) {
    return Max(array, [](float v) { return v; });
}

// Index of the first largest value; -1 for a null or empty array.
template <class T, class S> int MaxIndex(const Vexo::Array<T>& array, S&& selector) {
    if (!array || array.Length() == 0) return -1;
    int bestIndex = 0;
    auto best = selector(array[0]);
    for (int i = 1; i < array.Length(); ++i) {
        auto value = selector(array[i]);
        // The comparison is strict, so a tie keeps the earlier index: {3, 7, 7} gives 1.
        if (value > best) {
            best = value;
            bestIndex = i;
        }
    }
    return bestIndex;
}
inline int MaxIndex(const Vexo::Array<float>& array) {
    return MaxIndex(array, [](float v) { return v; });
}

template <class T, class S> T MaxValue(const Vexo::Array<T>& array, S&& selector) {
    if (!array || array.Length() == 0) return T{};
    // A single element is returned without calling the selector, so callers must not rely on its
    // side effects.
    if (array.Length() == 1) return array[0];
    return array[MaxIndex(array, selector)];
}

// ---- conversions ----

template <class T> std::vector<T> ToList(const Vexo::Array<T>& array) {
    std::vector<T> out;
    // Length() throws on a null array, so null never turns into an empty list.
    out.reserve(static_cast<std::size_t>(array.Length()));
    for (int i = 0; i < array.Length(); ++i)
        out.push_back(array[i]);
    return out;
}

// A negative length is refused by the array's constructor before the fill runs; 0 gives an empty
// array, not a null one.
template <class T> Vexo::Array<T> CreateNewWithDefault(int length, const T& defaultValue) {
    Vexo::Array<T> out(length);
    std::fill_n(out.Data(), length, defaultValue);
    return out;
}

// ---- single elements ----

template <class T> T LastOrDefault(const Vexo::Array<T>& array) {
    // Length() throws on null here, whereas FirstOrDefault without a predicate returns T{} for it.
    return array.Length() == 0 ? T{} : array[array.Length() - 1];
}
template <class T, class P> T LastOrDefault(const Vexo::Array<T>& array, P&& predicate) {
    for (int i = array.Length() - 1; i >= 0; --i) {
        if (predicate(array[i])) return array[i];
    }
    return T{};
}

template <class T> T FirstOrDefault(const Vexo::Array<T>& array) {
    return !array || array.Length() == 0 ? T{} : array[0];
}
template <class T, class P> T FirstOrDefault(const Vexo::Array<T>& array, P&& predicate, int startIndex = 0) {
    const int length = array.Length();
    // A negative start is treated as 0, and one at or past the end tests nothing and falls through
    // to T{}.
    for (int i = std::max(startIndex, 0); i < length; ++i) {
        if (predicate(array[i])) return array[i];
    }
    return T{};
}
template <class T, class P> T Find(const Vexo::Array<T>& array, P&& predicate, int startIndex = 0) {
    return FirstOrDefault(array, predicate, startIndex);
}

// The element right after the first match; the last element is never tested.
template <class T, class P> T FindNext(const Vexo::Array<T>& array, P&& predicate, int startIndex = 0) {
    const int length = array.Length();
    // Stopping at length - 1 keeps array[i + 1] inside the array: in {1, 2, 3} a match on 2
    // returns 3.
    for (int i = std::max(startIndex, 0); i < length - 1; ++i) {
        if (predicate(array[i])) return array[i + 1];
    }
    return T{};
}

template <class T> bool Contains(const Vexo::Array<T>& array, const T& element) {
    const int length = array.Length();
    for (int i = 0; i < length; ++i) {
        if (array[i] == element) return true;
    }
    return false;
}

template <class T, class P> std::vector<T> FindAll(const Vexo::Array<T>& array, P&& match, int index = 0) {
    std::vector<T> out;
    const int length = array.Length();
    for (int i = std::max(index, 0); i < length; ++i) {
        if (match(array[i])) out.push_back(array[i]);
    }
    return out;
}
// The result counts from the start of the array, not from index, so passing result + 1 back in
// continues the search after a match.
template <class T, class P> int FindIndex(const Vexo::Array<T>& array, P&& match, int index = 0) {
    const int length = array.Length();
    for (int i = std::max(index, 0); i < length; ++i) {
        if (match(array[i])) return i;
    }
    return -1;
}

template <class T> int LengthSafe(const Vexo::Array<T>& array) { return array ? array.Length() : 0; }

// ---- copying ----

namespace detail {
constexpr int BlockCopyThreshold = 36;

inline void CheckRange(int arrayLength, int index, int length) {
    // Subtracting avoids the overflow that index + length could cause. With 10 elements and a
    // length of 4, index 6 passes and 7 throws; a length above 10 makes the limit negative, so
    // every index throws. It relies on length being positive, which Copy ensures.
    if (index < 0 || index > arrayLength - length) throw Vexo::IndexOutOfRangeError();
}
} // namespace detail

// Short runs copy element by element, longer ones as a block; both give the same result.
// Bounds are checked first, so a bad call leaves the destination untouched.
template <class T>
void Copy(const Vexo::Array<T>& source, int sourceIndex, const Vexo::Array<T>& destination,
          int destinationIndex, int length) {
    // This returns before either array is looked at, so a copy of nothing accepts null arrays and
    // bad indexes.
    if (length <= 0) return;
    detail::CheckRange(source.Length(), sourceIndex, length);
    detail::CheckRange(destination.Length(), destinationIndex, length);
    const T* from = source.Data() + sourceIndex;
    T* to = destination.Data() + destinationIndex;
    // Both ways copy backwards when the target overlaps the source from above, so a copy
    // within one array gives the same result at every length.
    const std::less<const T*> below;
    // std::less orders pointers even into different arrays, where a plain < gives no dependable
    // answer. Copying 3 elements from index 0 to index 1 of {1, 2, 3, 4} runs backwards and gives
    // {1, 1, 2, 3}; forwards, the first value would spread to {1, 1, 1, 1}.
    const bool backwards = below(from, to) && below(to, from + length);
    if (length < detail::BlockCopyThreshold) {
        if (backwards) {
            for (int i = length - 1; i >= 0; --i)
                to[i] = from[i];
        } else {
            for (int i = 0; i < length; ++i)
                to[i] = from[i];
        }
    } else if (backwards) {
        std::copy_backward(from, from + length, to + length);
    } else {
        std::copy(from, from + length, to);
    }
}
template <class T> void Copy(const Vexo::Array<T>& source, const Vexo::Array<T>& destination, int length) {
    Copy(source, 0, destination, 0, length);
}

// ---- scans ----

template <class T, class P> int Count(const Vexo::Array<T>& array, P&& predicate) {
    int n = 0;
    const int length = array.Length();
    for (int i = 0; i < length; ++i)
        n += predicate(array[i]) ? 1 : 0;
    return n;
}
// The action gets each element by reference, so it can change the array in place.
template <class T, class A> void ForEach(const Vexo::Array<T>& array, A&& action) {
    const int length = array.Length();
    for (int i = 0; i < length; ++i)
        action(array[i]);
}
template <class T, class P> bool All(const Vexo::Array<T>& array, P&& predicate) {
    const int length = array.Length();
    for (int i = 0; i < length; ++i) {
        if (!predicate(array[i])) return false;
    }
    // An empty array passes, as no element fails the test; Any returns false for one.
    return true;
}
template <class T, class P> bool Any(const Vexo::Array<T>& array, P&& match) {
    const int length = array.Length();
    for (int i = 0; i < length; ++i) {
        if (match(array[i])) return true;
    }
    return false;
}

template <class T> void Swap(const Vexo::Array<T>& array, int from, int to) {
    // Both At() calls check their index before anything moves, so a bad index leaves the array
    // unchanged.
    std::swap(array.At(from), array.At(to));
}

inline int Sum(const Vexo::Array<int>& array) {
    int total = 0;
    for (int i = 0; i < array.Length(); ++i)
        total = Vexo::Elements::WrappingAdd(total, array[i]);
    return total;
}
// Each selected value is cut to int before it is added, so fractions are lost per element: 1.5 and
// 1.5 sum to 2, not 3.
template <class T, class S> int Sum(const Vexo::Array<T>& array, S&& selector) {
    int total = 0;
    for (int i = 0; i < array.Length(); ++i)
        total = Vexo::Elements::WrappingAdd(total, static_cast<int>(selector(array[i])));
    return total;
}

// ---- random picks (the engine's shared generator) ----

template <class T> int RandomIndex(const Vexo::Array<T>& array) {
    // Random hands this -1 to At(), which tests for null before the index, so a null array still
    // ends in a null-reference error.
    if (!array) return -1;
    return Engine::Random::Range(0, array.Length());
}
// An empty array has no element to give: index error.
template <class T> T& Random(const Vexo::Array<T>& array) { return array.At(RandomIndex(array)); }

// swapcount random pair exchanges in [startIndex, length); a negative length means the
// array's length and a swapcount <= 0 as many exchanges as the array has elements.
template <class T>
const Vexo::Array<T>& Randomize(const Vexo::Array<T>& array, int swapcount = 0, int startIndex = 0,
                                int length = -1) {
    if (length < 0) length = array.Length();
    // The default count comes from the whole array even when the range is narrower: 8 elements
    // with startIndex 6 get 8 exchanges within the last two slots. For an empty array it is 0, so
    // the loop draws nothing.
    if (swapcount <= 0) swapcount = array.Length();
    for (int n = 0; n < swapcount; ++n) {
        const int a = Engine::Random::Range(startIndex, length);
        const int b = Engine::Random::Range(startIndex, length);
        // Both positions may be the same, which uses up an exchange without moving anything. A
        // range reaching past the array throws here, possibly after earlier exchanges were made.
        Swap(array, a, b);
    }
    return array;
}

inline int RandomIndexByWeight(const Vexo::Array<int>& weights) {
    return Vexo::Elements::WeightedIndex(weights.Length(), [&](int i) { return weights[i]; });
}
// The caller supplies the total; the draw is in [0, elementsSum).
inline int RandomIndexByWeight(const Vexo::Array<int>& weights, int elementsSum) {
    return Vexo::Elements::WeightedIndexWithSum(weights.Length(), elementsSum,
                                                [&](int i) { return weights[i]; });
}
// The constraint keeps a numeric second argument, such as a long, from being taken as a selector,
// so it converts to the int total of the overload above.
template <class T, class S>
requires std::is_invocable_v<S&, const T&>
int RandomIndexByWeight(const Vexo::Array<T>& array, S&& selector) {
    return Vexo::Elements::WeightedIndex(array.Length(), [&](int i) { return selector(array[i]); });
}
template <class T, class S> T RandomElementByWeight(const Vexo::Array<T>& array, S&& selector) {
    const int index = RandomIndexByWeight(array, selector);
    // A negative index becomes T{}, so the unchecked read below never goes in front of the array.
    return index < 0 ? T{} : array[index];
}

} // namespace ArrayExtension
