// libFuzzer entry of the binary record reader; the check itself is shared with the normal
// tests, which replay the seed corpus in corpus/byte_serializer.
#include "ExternalShared/serialization/binary/FuzzBody.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BinaryFuzz::Run(data, size);
    return 0;
}
