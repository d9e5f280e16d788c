#pragma once

#include <cstddef>

namespace Engine {

// What one JSON text may hold before it is refused: the field-name JSON and `JsonValue` read
// with these defaults, the back end's requests with tighter ones.
struct JsonLimits {
    int maxDepth = 512;
    std::size_t maxMembers = 1'000'000; // in one object
    std::size_t maxValues = 50'000'000; // in the whole text
};

} // namespace Engine
