#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// A stable 32-bit number for a name (FNV-1a over its bytes): shader property ids and animator
// parameter ids. A pure function, so ids are the same in every host and every run.
constexpr int NameHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// The id of a material property by its name ("_MainTex").
constexpr int PropertyId(std::string_view name) { return NameHash(name); }

} // namespace Engine
