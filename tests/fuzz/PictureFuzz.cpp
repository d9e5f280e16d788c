// libFuzzer entry of the picture decoding (PNG and JPEG); the check itself is shared with the
// normal tests, which replay seeds made from the game's generated pictures. Compiled into the
// fuzz target only.
#include "Engine/render/ImageCodecFuzzBody.h"

#include <cstddef>
#include <cstdint>

#ifdef QUABB_PICTURE_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ImageCodecFuzz::Run(data, size);
    return 0;
}
#endif
