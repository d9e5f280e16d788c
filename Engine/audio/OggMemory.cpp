/*
 * Lets vorbisfile read bytes in memory as if they were an open file. The library hands the
 * `Source` back to each callback, and reads and seeks share its one position.
 */
#include "Engine/audio/OggMemory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Engine::OggMemory {

namespace {

std::size_t Read(void* into, std::size_t size, std::size_t count, void* from) {
    auto* source = static_cast<Source*>(from);
    if (size == 0) return 0;
    // Whole items only: with 10 bytes left and a size of 4, two items are copied and the last 2
    // bytes stay unread.
    const std::size_t items = std::min(count, (source->bytes.size() - source->at) / size);
    std::memcpy(into, source->bytes.data() + source->at, items * size);
    source->at += items * size;
    return items;
}

int Seek(void* from, ogg_int64_t offset, int whence) {
    auto* source = static_cast<Source*>(from);
    const auto size = static_cast<ogg_int64_t>(source->bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(source->at);
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return -1;
    // Tested before adding, so the sum cannot overflow. From position 40 of 100, offsets -40 to 60
    // pass.
    if (offset < -base || offset > size - base) return -1;
    source->at = static_cast<std::size_t>(base + offset);
    return 0;
}

long Tell(void* from) { return static_cast<long>(static_cast<Source*>(from)->at); }

} // namespace

ov_callbacks Callbacks() {
    ov_callbacks callbacks{};
    callbacks.read_func = &Read;
    callbacks.seek_func = &Seek;
    callbacks.close_func = nullptr;
    callbacks.tell_func = &Tell;
    return callbacks;
}

} // namespace Engine::OggMemory
