// libFuzzer entry of XMLExtension's reading; the check itself is shared with the normal tests,
// which replay the seed corpus in corpus/xml. Compiled into the fuzz target only.
#include "ExternalShared/serialization/XmlFuzzBody.h"

#include <cstddef>
#include <cstdint>

#ifdef QUABB_XML_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    XmlFuzz::Run(data, size);
    return 0;
}
#endif
