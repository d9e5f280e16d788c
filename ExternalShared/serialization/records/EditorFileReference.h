#pragma once

#include <cstddef>
#include <optional>
#include <string>

// A reference to an asset of the editor project. Two references are equal when their
// GUID, Path and LocalIdentifier are (the Name is only a label).
class EditorFileReference {
public:
    std::optional<std::string> Name;
    std::optional<std::string> Path;
    std::optional<std::string> GUID;
    int LocalIdentifier = 0;

    EditorFileReference() = default;

    // Null equals null; a null reference equals no object.
    static bool Equal(const EditorFileReference* a, const EditorFileReference* b);
    bool Equals(const EditorFileReference* other) const { return Equal(this, other); }
    // Name, GUID, Path and LocalIdentifier joined by single spaces (null texts add nothing).
    std::string ToString() const;
    std::size_t GetHashCode() const;

    friend bool operator==(const EditorFileReference& a, const EditorFileReference& b) { return Equal(&a, &b); }
    friend bool operator!=(const EditorFileReference& a, const EditorFileReference& b) { return !Equal(&a, &b); }
};

template <>
struct std::hash<EditorFileReference> {
    std::size_t operator()(const EditorFileReference& value) const noexcept { return value.GetHashCode(); }
};
