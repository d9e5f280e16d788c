/*
 * Compares, prints and hashes a reference to an editor asset, with equality and hash reading the
 * same fields so that equal references hash alike.
 */
#include "ExternalShared/serialization/records/EditorFileReference.h"

#include <functional>

bool EditorFileReference::Equal(const EditorFileReference* a, const EditorFileReference* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->GUID == b->GUID && a->Path == b->Path && a->LocalIdentifier == b->LocalIdentifier;
}

std::string EditorFileReference::ToString() const {
    return Name.value_or("") + " " + GUID.value_or("") + " " + Path.value_or("") + " " +
           std::to_string(LocalIdentifier);
}

std::size_t EditorFileReference::GetHashCode() const {
    // Only the members that take part in equality.
    std::size_t hash = std::hash<int>{}(LocalIdentifier);
    const auto mix = [&hash](const std::optional<std::string>& text) {
        // Null has a value of its own because equality tells a null text from an empty one.
        const std::size_t part = text ? std::hash<std::string>{}(*text) : 0x9E3779B9u;
        // Shifting the running hash makes order count, so GUID and Path are not interchangeable.
        hash ^= part + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    };
    mix(GUID);
    mix(Path);
    return hash;
}
