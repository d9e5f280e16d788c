#pragma once

// Ogg Vorbis read by the reference library from bytes in memory; used by the audio files only.
// Only the callbacks made here are used; the header's own would be unused statics.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace Engine::OggMemory {

// Where the library reads: the bytes and its position in them.
struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// Read, seek and tell over a `Source` handed to `ov_open_callbacks` as its data; no close.
ov_callbacks Callbacks();

} // namespace Engine::OggMemory
