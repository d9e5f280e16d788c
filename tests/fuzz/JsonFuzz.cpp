// libFuzzer entry of the JSON reader, the mapper and the engine's field-name JSON; the check
// itself is shared with the normal tests, which replay the seed corpus in corpus/json.
// The entry is compiled only into the fuzz target (which defines QUABB_JSON_FUZZ_TARGET), so
// this file may sit beside the other fuzz entries in any other build.
#include "ExternalShared/serialization/json/JsonFuzzBody.h"

#include <cstddef>
#include <cstdint>

#ifdef QUABB_JSON_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    JsonFuzz::Run(data, size);
    return 0;
}
#endif
