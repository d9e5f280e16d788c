/*
 * Simple value types: two list wrappers whose public vector can be edited directly while indexed
 * reads go through a checked lookup, and two pairs whose numbers start at zero.
 */
#pragma once

#include "ExternalShared/collections/ElementTraits.h"

#include <string>
#include <utility>
#include <vector>

// Plain lists the engine stores with the asset or component that holds them.
struct FloatList {
    std::vector<float> List;
    float operator[](int i) const { return Vexo::Elements::CheckedItem(List, i); }
    int Count() const { return static_cast<int>(List.size()); }
};

struct StringList {
    std::vector<std::string> List;
    // Returns a reference into List, so it must not be kept across a change that moves or removes
    // elements.
    const std::string& operator[](int i) const { return Vexo::Elements::CheckedItem(List, i); }
    int Count() const { return static_cast<int>(List.size()); }
};

struct IntIntPair {
    int Key = 0;
    int Value = 0;
    IntIntPair() = default;
    IntIntPair(int key, int value) : Key(key), Value(value) {}
};

struct StringFloatPair {
    std::string Name;
    float Value = 0.0f;
    StringFloatPair() = default;
    StringFloatPair(std::string name, float value) : Name(std::move(name)), Value(value) {}
};
