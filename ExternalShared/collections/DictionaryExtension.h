#pragma once

#include "Engine/core/OrderedDictionary.h"
#include "ExternalShared/collections/Errors.h"

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

// Generic helpers over dictionaries that keep their insertion order. The forms that take
// "any dictionary" read it only through iteration over (key, value) pairs.
namespace Vexo::Extensions::DictionaryExtension {

enum class OnKeyCollision : std::int32_t { Ignore = 0, Overwrite = 1 };

template <class K, class V> using Dictionary = Engine::OrderedDictionary<K, V>;

template <class K, class V> void AddOrSkip(Dictionary<K, V>& dictionary, K key, V value) {
    dictionary.TryAdd(std::move(key), std::move(value));
}

template <class K, class V> void Set(Dictionary<K, V>& dictionary, K key, V value) {
    dictionary.Set(std::move(key), std::move(value));
}

namespace detail {
template <class K, class V>
void Merge(Dictionary<K, V>& into, const K& key, const V& value, OnKeyCollision rule) {
    if (rule == OnKeyCollision::Overwrite) {
        into.Set(key, value);
    } else {
        into.TryAdd(key, value);
    }
}
} // namespace detail

// A new dictionary: the entries of `dictionary`, then each pair (a present key is kept or
// overwritten by the rule). `dictionary` itself is not changed.
template <class K, class V>
Dictionary<K, V> Append(const Dictionary<K, V>& dictionary, OnKeyCollision rule,
                        std::initializer_list<std::pair<K, V>> pairs) {
    Dictionary<K, V> out = dictionary;
    for (const auto& [key, value] : pairs)
        detail::Merge(out, key, value, rule);
    return out;
}
template <class K, class V>
Dictionary<K, V> Append(const Dictionary<K, V>& dictionary, std::initializer_list<std::pair<K, V>> pairs) {
    return Append(dictionary, OnKeyCollision::Ignore, pairs);
}

template <class K, class V, class Map>
requires requires(const Map& m) { std::begin(m)->first; }
Dictionary<K, V> Append(const Dictionary<K, V>& dictionary, const Map& addDict,
                        OnKeyCollision rule = OnKeyCollision::Ignore) {
    Dictionary<K, V> out;
    for (const auto& [key, value] : dictionary)
        out.TryAdd(key, value);
    for (const auto& [key, value] : addDict)
        detail::Merge(out, K(key), V(value), rule);
    return out;
}

// ---- searches over the values, in key order ----

template <class K, class V, class P>
std::vector<V> FindAllValue(const Dictionary<K, V>& dictionary, P&& match) {
    std::vector<V> out;
    for (const auto& entry : dictionary) {
        if constexpr (std::is_invocable_v<P&, const V&>) {
            if (match(entry.second)) out.push_back(entry.second);
        } else {
            if (match(entry)) out.push_back(entry.second);
        }
    }
    return out;
}
// The pair form with a null dictionary names its argument.
template <class K, class V, class P>
std::vector<V> FindAllValue(const Dictionary<K, V>* dictionary, P&& condition) {
    if (!dictionary) throw ArgumentNullError("source");
    return FindAllValue(*dictionary, condition);
}

template <class K, class V, class P> V FindValue(const Dictionary<K, V>& dictionary, P&& match) {
    for (const auto& [key, value] : dictionary) {
        if (match(value)) return value;
    }
    return V{};
}

template <class K, class V, class P> bool AnyValue(const Dictionary<K, V>& dictionary, P&& match) {
    for (const auto& [key, value] : dictionary) {
        if (match(value)) return true;
    }
    return false;
}

// The element whose selected value compares greatest (the first one on ties); default for
// an empty sequence, an argument error naming "source" for a null one.
template <class R, class S> auto Max(const R* source, S&& selector) {
    if (!source) throw ArgumentNullError("source");
    using T = std::decay_t<decltype(*std::begin(*source))>;
    auto it = std::begin(*source);
    const auto last = std::end(*source);
    if (it == last) return T{};
    T best = *it;
    auto bestValue = selector(best);
    for (++it; it != last; ++it) {
        auto value = selector(*it);
        if (bestValue < value) {
            best = *it;
            bestValue = value;
        }
    }
    return best;
}
template <class R, class S> auto Max(const R& source, S&& selector) { return Max(&source, selector); }

// A new dictionary of the pairs that satisfy the condition.
template <class K, class V, class P>
Dictionary<K, V> FindAll(const Dictionary<K, V>* dictionary, P&& condition) {
    if (!dictionary) throw ArgumentNullError("source");
    Dictionary<K, V> out;
    for (const auto& entry : *dictionary) {
        if (condition(entry)) out.TryAdd(entry.first, entry.second);
    }
    return out;
}
template <class K, class V, class P>
Dictionary<K, V> FindAll(const Dictionary<K, V>& dictionary, P&& condition) {
    return FindAll(&dictionary, condition);
}

} // namespace Vexo::Extensions::DictionaryExtension
