// libFuzzer entry of the launcher's run recordings (app/Recording); the normal tests replay the
// seed corpus through it. Compiled as an entry only into the fuzz target.
#include "app/Recording.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#ifdef QUABB_RECORDING_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Quabb::Recording recording;
    std::string error;
    if (!Quabb::Recording::Read(std::string_view(reinterpret_cast<const char*>(data), size), recording,
                                error))
        return 0;
    // What was read writes back to text that reads the same.
    Quabb::Recording again;
    if (!Quabb::Recording::Read(recording.Write(), again, error) || again.Write() != recording.Write())
        std::abort();
    return 0;
}
#endif
