// libFuzzer entry of the content bundle's reading (asset pack and manifest); the check itself is
// shared with the normal tests, which replay the seed corpus in corpus/bundle. Compiled into
// the fuzz target only.
#include "ExternalShared/media/BundleFuzzBody.h"

#include <cstddef>
#include <cstdint>

#ifdef QUABB_BUNDLE_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BundleFuzz::Run(data, size);
    return 0;
}
#endif
