#pragma once

#include "Engine/core/OrderedDictionary.h"
#include "Engine/core/Random.h"
#include "ExternalShared/collections/ElementText.h"
#include "ExternalShared/collections/ElementTraits.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/collections/WeightedDraw.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Small helpers over the standard growable list (std::vector). Scans run from the lowest
// index up and index directly; nothing allocates unless it returns a new collection. The
// forms whose null list has a defined result also take a pointer to the list.
namespace ListExtension {

namespace detail {
template <class L> int CountOf(const L& list) { return static_cast<int>(list.size()); }
template <class D>
concept Duration = requires {
    typename D::rep;
    typename D::period;
}
&&std::is_same_v<D, std::chrono::duration<typename D::rep, typename D::period>>;

// Time spans fail on overflow instead of wrapping.
template <class D> D CheckedAdd(D a, D b) {
    using Rep = typename D::rep;
    const Rep x = a.count(), y = b.count();
    if ((y > 0 && x > std::numeric_limits<Rep>::max() - y) ||
        (y < 0 && x < std::numeric_limits<Rep>::min() - y))
        throw std::overflow_error("TimeSpan overflowed because the duration is too long.");
    return D(x + y);
}
} // namespace detail

// ---- text ----

template <class T> std::string ToStringFull(const std::vector<T>* list, std::string_view separator = ", ") {
    if (!list) return "null";
    if (list->empty()) return "[]";
    std::string out;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i > 0) out += separator;
        out += Vexo::Elements::ToText((*list)[i]);
    }
    return out;
}
template <class T> std::string ToStringFull(const std::vector<T>& list, std::string_view separator = ", ") {
    return ToStringFull(&list, separator);
}

// ---- the end of the list ----

// removeCount at or above the count clears the list; a negative count is refused.
template <class T> void RemoveLast(std::vector<T>& list, int removeCount = 1) {
    if (removeCount < 0)
        throw Vexo::ArgumentOutOfRangeError("removeCount must be non-negative.", "removeCount");
    if (removeCount >= detail::CountOf(list)) {
        list.clear();
        return;
    }
    list.resize(list.size() - static_cast<std::size_t>(removeCount));
}

// A negative skipCount is refused: it would ask for more elements than the list holds.
template <class T> std::vector<T> WithoutLast(const std::vector<T>& list, int skipCount = 1) {
    if (skipCount < 0)
        throw Vexo::ArgumentOutOfRangeError("skipCount must be non-negative.", "skipCount");
    const int count = detail::CountOf(list);
    if (count <= skipCount) return {};
    return std::vector<T>(list.begin(), list.begin() + (count - skipCount));
}

template <class T> T LastOr(const std::vector<T>& list, T def) { return list.empty() ? def : list.back(); }
template <class T> T LastOrDefault(const std::vector<T>& list) { return list.empty() ? T{} : list.back(); }
template <class T, class P> T LastOrDefault(const std::vector<T>& list, P&& predicate) {
    for (int i = detail::CountOf(list) - 1; i >= 0; --i) {
        if (predicate(list[i])) return list[i];
    }
    return T{};
}
template <class T, class P> T LastExcept(const std::vector<T>& list, P&& match) {
    for (int i = detail::CountOf(list) - 1; i >= 0; --i) {
        if (!match(list[i])) return list[i];
    }
    return T{};
}

// ---- scans ----

template <class T, class P> int Count(const std::vector<T>& list, P&& match) {
    int n = 0;
    for (const T& item : list)
        n += match(item) ? 1 : 0;
    return n;
}

// Visits only the indexes present at entry. The action gets its own copy of the element, so
// it may add to the list (which can move its storage); an action that shrinks the list makes
// a later index an out-of-range error instead of a read past the end.
template <class T, class P, class A> void InvokeAll(std::vector<T>& list, P&& predicate, A&& action) {
    const int count = detail::CountOf(list);
    for (int i = 0; i < count; ++i) {
        T item = Vexo::Elements::CheckedItem(list, i);
        if (predicate(item)) action(item);
    }
}
template <class T, class P, class A>
void InvokeAndRemoveAll(std::vector<T>& list, P&& predicate, A&& action) {
    InvokeAll(list, predicate, action);
    std::erase_if(list, [&](const T& item) { return static_cast<bool>(predicate(item)); });
}

template <class T, class P> std::vector<int> FindAllIndex(const std::vector<T>& list, P&& match) {
    std::vector<int> out;
    const int count = detail::CountOf(list);
    for (int i = 0; i < count; ++i) {
        if (match(list[i])) out.push_back(i);
    }
    return out;
}

template <class T, class P> bool TryGetValue(const std::vector<T>& list, P&& predicate, T& value) {
    for (const T& item : list) {
        if (predicate(item)) {
            value = item;
            return true;
        }
    }
    value = T{};
    return false;
}

template <class T, class P> int FindIndexOr(const std::vector<T>& list, P&& match, int returnIfNotFound = 0) {
    const int count = detail::CountOf(list);
    for (int i = 0; i < count; ++i) {
        if (match(list[i])) return i;
    }
    return returnIfNotFound;
}

template <class T, class P> bool Any(const std::vector<T>& list, P&& match) {
    for (const T& item : list) {
        if (match(item)) return true;
    }
    return false;
}
template <class T, class P> bool All(const std::vector<T>& list, P&& match) {
    for (const T& item : list) {
        if (!match(item)) return false;
    }
    return true;
}

template <class T, class P> T First(const std::vector<T>& list, P&& match) {
    for (const T& item : list) {
        if (match(item)) return item;
    }
    throw std::runtime_error("No element!");
}
template <class T, class P> T FindOr(const std::vector<T>& list, P&& match, T defaultValue) {
    for (const T& item : list) {
        if (match(item)) return item;
    }
    return defaultValue;
}
template <class T, class P> T Find(const std::vector<T>& list, P&& match, int index = 0) {
    const int count = detail::CountOf(list);
    for (int i = std::max(index, 0); i < count; ++i) {
        if (match(list[i])) return list[i];
    }
    return T{};
}
template <class T, class P> bool Contains(const std::vector<T>& list, P&& match, int index = 0) {
    const int count = detail::CountOf(list);
    for (int i = std::max(index, 0); i < count; ++i) {
        if (match(list[i])) return true;
    }
    return false;
}

// The match gets the caller's context explicitly, so a cached function needs no closure.
template <class T, class W, class M>
int FindIndexNonAlloc(const std::vector<T>& list, M&& match, const W& invoker) {
    const int count = detail::CountOf(list);
    for (int i = 0; i < count; ++i) {
        if (match(invoker, list[i])) return i;
    }
    return -1;
}
template <class T, class W, class M>
bool ExistsNonAlloc(const std::vector<T>& list, M&& match, const W& invoker) {
    return FindIndexNonAlloc(list, match, invoker) != -1;
}

// ---- conversions ----

template <class T, class C> auto Select(const std::vector<T>& list, C&& converter) {
    using W = std::decay_t<decltype(converter(list.front()))>;
    std::vector<W> out;
    out.reserve(list.size());
    for (const T& item : list)
        out.push_back(converter(item));
    return out;
}
template <class T, class C> auto SelectDistinct(const std::vector<T>& list, C&& converter) {
    using W = std::decay_t<decltype(converter(list.front()))>;
    std::vector<W> out;
    for (const T& item : list) {
        W value = converter(item);
        if (std::find(out.begin(), out.end(), value) == out.end()) out.push_back(std::move(value));
    }
    return out;
}

template <class T> std::vector<T> ToArray(const std::vector<T>& list) { return list; }

// A repeated key fails with the dictionary's duplicate-key error; nothing is returned then.
template <class T, class C> auto ToDictionary(const std::vector<T>& list, C&& keyConverter) {
    using W = std::decay_t<decltype(keyConverter(list.front()))>;
    Engine::OrderedDictionary<W, T> out;
    for (const T& item : list)
        out.Add(keyConverter(item), item);
    return out;
}

// ---- adding ----

template <class T> bool TryAdd(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) != list.end()) return false;
    list.push_back(item);
    return true;
}
template <class T, class P> bool TryAdd(std::vector<T>& list, const T& item, P&& match) {
    if (Any(list, match)) return false;
    list.push_back(item);
    return true;
}

// ---- maxima, sums, averages ----

// The largest converted value (the first maximum wins); -1 for a null or empty list.
template <class T, class C> auto Max(const std::vector<T>* list, C&& converter) {
    using V = std::decay_t<decltype(converter(list->front()))>;
    if (!list || list->empty()) return static_cast<V>(-1);
    V best = converter((*list)[0]);
    for (std::size_t i = 1; i < list->size(); ++i) {
        V value = converter((*list)[i]);
        if (value > best) best = value;
    }
    return best;
}
template <class T, class C> auto Max(const std::vector<T>& list, C&& converter) {
    return Max(&list, converter);
}

// The first element holding the largest converted value; default for a null or empty list.
template <class T, class C> T MaxValue(const std::vector<T>* list, C&& converter) {
    if (!list || list->empty()) return T{};
    if (list->size() == 1) return (*list)[0];
    std::size_t bestIndex = 0;
    auto best = converter((*list)[0]);
    for (std::size_t i = 1; i < list->size(); ++i) {
        auto value = converter((*list)[i]);
        if (value > best) {
            best = value;
            bestIndex = i;
        }
    }
    return (*list)[bestIndex];
}
template <class T, class C> T MaxValue(const std::vector<T>& list, C&& converter) {
    return MaxValue(&list, converter);
}

inline int Sum(const std::vector<int>& list) {
    int total = 0;
    for (int value : list)
        total = Vexo::Elements::WrappingAdd(total, value);
    return total;
}
// Integers wrap, time spans fail on overflow.
template <class T, class C> auto Sum(const std::vector<T>& list, C&& converter) {
    using V = std::decay_t<decltype(converter(list.front()))>;
    V total{};
    for (const T& item : list) {
        if constexpr (detail::Duration<V>) {
            total = detail::CheckedAdd(total, converter(item));
        } else {
            total = Vexo::Elements::WrappingAdd(total, converter(item));
        }
    }
    return total;
}

template <class T, class C> float Average(const std::vector<T>* list, C&& converter) {
    if (!list || list->empty()) return -1.0f;
    if (list->size() == 1) return converter((*list)[0]);
    float total = 0.0f;
    for (const T& item : *list)
        total += converter(item);
    return total / static_cast<float>(list->size());
}
template <class T, class C> float Average(const std::vector<T>& list, C&& converter) {
    return Average(&list, converter);
}

template <class T> void Swap(std::vector<T>& list, int first, int second) {
    std::swap(list.at(static_cast<std::size_t>(first)), list.at(static_cast<std::size_t>(second)));
}

// ---- random picks (the engine's shared generator) ----

// Any list with size() and operator[]; default for a null or empty one.
template <class L> auto Random(const L* list) {
    using T = std::decay_t<decltype((*list)[0])>;
    if (!list || list->size() == 0) return T{};
    return (*list)[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list->size())))];
}
template <class L> auto Random(const L& list) { return Random(&list); }

// A random index in [startIndex, count); -1 for a null or empty list.
template <class T> int RandomIndex(const std::vector<T>* list, int startIndex = 0) {
    if (!list || list->empty()) return -1;
    return Engine::Random::Range(startIndex, detail::CountOf(*list));
}
template <class T> int RandomIndex(const std::vector<T>& list, int startIndex = 0) {
    return RandomIndex(&list, startIndex);
}

// Draws until an element does not match. A list with no such element is refused up front
// instead of drawing for ever.
template <class T, class P> T RandomExcept(const std::vector<T>& list, P&& predicate) {
    if (list.empty()) throw Vexo::ArgumentError("The list is empty.", "list");
    if (All(list, predicate))
        throw Vexo::ArgumentError("Every element matches the predicate.", "predicate");
    const int count = detail::CountOf(list);
    while (true) {
        const T& candidate = list[static_cast<std::size_t>(Engine::Random::Range(0, count))];
        if (!predicate(candidate)) return candidate;
    }
}

// swapcount random pair exchanges in [startIndex, count); 0 exchanges nothing.
template <class T> void Randomize(std::vector<T>& list, int swapcount = 0, int startIndex = 0) {
    const int count = detail::CountOf(list);
    for (int n = 0; n < swapcount; ++n) {
        const int a = Engine::Random::Range(startIndex, count);
        const int b = Engine::Random::Range(startIndex, count);
        Swap(list, a, b);
    }
}

inline int RandomIndexByWeight(const std::vector<int>& weights) {
    return Vexo::Elements::WeightedIndex(detail::CountOf(weights), [&](int i) { return weights[i]; });
}
template <class T, class S> int RandomIndexByWeight(const std::vector<T>& list, S&& weightSelector) {
    return Vexo::Elements::WeightedIndex(detail::CountOf(list),
                                         [&](int i) { return weightSelector(list[i]); });
}
template <class T, class S> T RandomElementByWeight(const std::vector<T>& list, S&& weightSelector) {
    const int index = RandomIndexByWeight(list, weightSelector);
    return index < 0 ? T{} : list[static_cast<std::size_t>(index)];
}

// A random pick among the elements of the highest priority.
template <class T, class S> T RandomByMaxPriority(const std::vector<T>& list, S&& prioritySelector) {
    if (list.empty()) return T{};
    const auto best = Max(list, prioritySelector);
    std::vector<T> top;
    for (const T& item : list) {
        if (prioritySelector(item) == best) top.push_back(item);
    }
    return Random(top);
}

} // namespace ListExtension
