// libFuzzer entry of the back-end service's body check (tools/backend/JsonShape); the normal
// tests replay the JSON seed corpus through it. Compiled as an entry only into the fuzz target.
#include "tools/backend/JsonShape.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#ifdef QUABB_JSON_SHAPE_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    QuabbBackend::JsonShapeLimits small;
    small.maxDepth = 3;
    small.maxElements = 8;
    QuabbBackend::CheckJsonShape(text);
    QuabbBackend::CheckJsonShape(text, small);
    return 0;
}
#endif
