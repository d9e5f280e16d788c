#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

// Hash used by default: std::hash, except that std::string keys can also be looked up by
// std::string_view or const char* without building a string.
template <class K>
struct DictionaryHash : std::hash<K> {};

template <>
struct DictionaryHash<std::string> {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Random-access iterator over stored entries that shows each one through Access:
// Access::Get(entry) gives the reference, Access::Point(entry) what operator-> returns.
template <class Entry, class Access>
class EntryIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = typename Access::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = typename Access::reference;

    EntryIterator() = default;
    explicit EntryIterator(Entry* entry) : entry_(entry) {}
    reference operator*() const { return Access::Get(*entry_); }
    auto operator->() const { return Access::Point(*entry_); }
    reference operator[](difference_type n) const { return Access::Get(entry_[n]); }
    EntryIterator& operator++() { ++entry_; return *this; }
    EntryIterator operator++(int) { EntryIterator copy = *this; ++entry_; return copy; }
    EntryIterator& operator--() { --entry_; return *this; }
    EntryIterator operator--(int) { EntryIterator copy = *this; --entry_; return copy; }
    EntryIterator& operator+=(difference_type n) { entry_ += n; return *this; }
    EntryIterator& operator-=(difference_type n) { entry_ -= n; return *this; }
    friend EntryIterator operator+(EntryIterator it, difference_type n) { return it += n; }
    friend EntryIterator operator+(difference_type n, EntryIterator it) { return it += n; }
    friend EntryIterator operator-(EntryIterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(EntryIterator a, EntryIterator b) { return a.entry_ - b.entry_; }
    friend bool operator==(EntryIterator a, EntryIterator b) { return a.entry_ == b.entry_; }
    friend auto operator<=>(EntryIterator a, EntryIterator b) { return a.entry_ <=> b.entry_; }

private:
    Entry* entry_ = nullptr;
};

// A dictionary that enumerates its pairs in the order their keys were first added: stored
// as a vector of pairs plus a hash index of positions. Setting an existing key keeps its
// place; removing a key keeps the order of the rest (and costs time linear in the count).
// Non-const iteration yields std::pair<const K&, V&> (bind with `auto` or `auto&&`), so a
// key cannot be changed behind the index; const iteration yields const std::pair<K, V>&.
template <class K, class V, class Hash = DictionaryHash<K>, class KeyEqual = std::equal_to<>>
class OrderedDictionary {
public:
    using Entry = std::pair<K, V>;

    // Non-const entries show as a pair of references with a const key.
    struct PairAccess {
        using value_type = std::pair<const K&, V&>;
        using reference = value_type;
        struct ArrowProxy {
            value_type pair;
            const value_type* operator->() const { return &pair; }
        };
        static reference Get(Entry& entry) { return {entry.first, entry.second}; }
        static ArrowProxy Point(Entry& entry) { return ArrowProxy{Get(entry)}; }
    };
    using Iterator = EntryIterator<Entry, PairAccess>;
    using ConstIterator = typename std::vector<Entry>::const_iterator;

    OrderedDictionary() = default;
    OrderedDictionary(std::initializer_list<Entry> pairs) {
        for (const Entry& pair : pairs) TryAdd(pair.first, pair.second);
    }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    // Adds the pair at the end unless the key is present; false (value untouched) when it is.
    bool TryAdd(K key, V value) {
        if (index_.find(key) != index_.end()) return false;
        Append(std::move(key), std::move(value));
        return true;
    }
    // As TryAdd, but a present key is a caller error: throws std::invalid_argument.
    void Add(K key, V value) {
        if (!TryAdd(std::move(key), std::move(value)))
            throw std::invalid_argument("an item with the same key has already been added");
    }
    // Replaces the value of a present key in its place, or adds the pair at the end.
    V& Set(K key, V value) {
        if (V* found = Find(key)) {
            *found = std::move(value);
            return *found;
        }
        return Append(std::move(key), std::move(value));
    }
    // The value of the key, added default-constructed at the end when missing.
    V& operator[](const K& key) {
        if (V* found = Find(key)) return *found;
        return Append(key, V{});
    }

    // The value of the key; throws std::out_of_range when missing.
    template <class Q>
    V& Get(const Q& key) {
        if (V* found = Find(key)) return *found;
        throw std::out_of_range("the key is not in the dictionary");
    }
    template <class Q>
    const V& Get(const Q& key) const {
        return const_cast<OrderedDictionary*>(this)->Get(key);
    }

    // Pointer to the value, or nullptr; valid until the next insertion or removal.
    template <class Q>
    V* Find(const Q& key) {
        const std::optional<std::size_t> at = IndexOf(key);
        return at ? &entries_[*at].second : nullptr;
    }
    template <class Q>
    const V* Find(const Q& key) const {
        return const_cast<OrderedDictionary*>(this)->Find(key);
    }
    template <class Q>
    bool TryGetValue(const Q& key, V& value) const {
        const V* found = Find(key);
        if (!found) return false;
        value = *found;
        return true;
    }
    template <class Q>
    bool Contains(const Q& key) const {
        return index_.find(key) != index_.end();
    }
    // Position of the key in enumeration order.
    template <class Q>
    std::optional<std::size_t> IndexOf(const Q& key) const {
        const auto found = index_.find(key);
        if (found == index_.end()) return std::nullopt;
        return found->second;
    }

    // Removes the key; the pairs after it move up one place. False when it was missing.
    template <class Q>
    bool Remove(const Q& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return false;
        RemoveAtPosition(found->second, found);
        return true;
    }
    // Removes the pair at a position of enumeration order (must be below Count()).
    void RemoveAt(std::size_t position) {
        RemoveAtPosition(position, index_.find(entries_.at(position).first));
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    void Reserve(std::size_t count) {
        entries_.reserve(count);
        index_.reserve(count);
    }

    // The pair at a position of enumeration order (must be below Count()).
    std::pair<const K&, V&> At(std::size_t position) {
        Entry& entry = entries_.at(position);
        return {entry.first, entry.second};
    }
    const Entry& At(std::size_t position) const { return entries_.at(position); }

    Iterator begin() { return Iterator(entries_.data()); }
    Iterator end() { return Iterator(entries_.data() + entries_.size()); }
    ConstIterator begin() const { return entries_.begin(); }
    // All pairs in enumeration order, read-only.
    std::span<const Entry> Entries() const { return entries_; }
    ConstIterator end() const { return entries_.end(); }

    auto Keys() const {
        return entries_ | std::views::transform([](const Entry& e) -> const K& { return e.first; });
    }
    auto Values() {
        return entries_ | std::views::transform([](Entry& e) -> V& { return e.second; });
    }
    auto Values() const {
        return entries_ | std::views::transform([](const Entry& e) -> const V& { return e.second; });
    }

private:
    using Index = std::unordered_map<K, std::size_t, Hash, KeyEqual>;

    V& Append(K key, V value) {
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
        return entries_.back().second;
    }
    void RemoveAtPosition(std::size_t position, typename Index::iterator indexEntry) {
        index_.erase(indexEntry);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
        for (std::size_t i = position; i < entries_.size(); ++i) index_.find(entries_[i].first)->second = i;
    }

    std::vector<Entry> entries_;
    Index index_;
};

// A set that enumerates its keys in the order they were first added; removal keeps the
// order of the rest.
template <class K, class Hash = DictionaryHash<K>, class KeyEqual = std::equal_to<>>
class OrderedSet {
public:
    OrderedSet() = default;
    OrderedSet(std::initializer_list<K> keys) {
        for (const K& key : keys) Add(key);
    }

    std::size_t Count() const { return items_.Count(); }
    bool Empty() const { return items_.Empty(); }
    // False when the key was already present.
    bool Add(K key) { return items_.TryAdd(std::move(key), {}); }
    template <class Q>
    bool Contains(const Q& key) const {
        return items_.Contains(key);
    }
    template <class Q>
    std::optional<std::size_t> IndexOf(const Q& key) const {
        return items_.IndexOf(key);
    }
    template <class Q>
    bool Remove(const Q& key) {
        return items_.Remove(key);
    }
    void Clear() { items_.Clear(); }
    const K& At(std::size_t position) const { return items_.At(position).first; }

private:
    using Items = OrderedDictionary<K, std::monostate, Hash, KeyEqual>;

    using Entry = const typename Items::Entry;
    struct KeyAccess {
        using value_type = K;
        using reference = const K&;
        static reference Get(Entry& entry) { return entry.first; }
        static const K* Point(Entry& entry) { return &entry.first; }
    };

public:
    using Iterator = EntryIterator<Entry, KeyAccess>;

    Iterator begin() const { return Iterator(items_.Entries().data()); }
    Iterator end() const { return Iterator(items_.Entries().data() + items_.Count()); }

private:
    Items items_;
};

} // namespace Engine
