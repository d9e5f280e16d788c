// libFuzzer entry of the sound clip decoding (WAV and Ogg Vorbis); the check itself is shared
// with the normal tests, which replay seeds made from the game's generated sounds. Compiled
// into the fuzz target only.
#include "Engine/audio/SoundClipFuzzBody.h"

#include <cstddef>
#include <cstdint>

#ifdef QUABB_SOUND_CLIP_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SoundClipFuzz::Run(data, size);
    return 0;
}
#endif
