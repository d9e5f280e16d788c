#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Engine {

// How the process's heap treats large blocks (pictures, render targets, sound): each one is
// mapped on its own and goes back to the system when freed. The C library's default raises
// that limit after the first large free, so later pictures land in the shared heap, whose
// freed middle stays resident; a session of many scene changes then keeps the most it ever
// held. The game sets it once its first scene change is over: the start decodes its pictures
// faster in the shared heap, whose pages it touches again, than in fresh mappings faulted in
// page by page. A no-op where the library has no such setting.
void KeepLargeBlocksReturnable();

// The size from which a block is mapped on its own.
inline constexpr int kLargeBlockBytes = 128 * 1024;

// Asks the system to back the whole 2 MiB stretches of [start, start + bytes) with large pages
// where it can, before they are first touched: a picture's memory then comes in a few faults
// instead of one per 4 KiB page. A no-op elsewhere and for smaller blocks.
void AdviseLargePages(void* start, std::size_t bytes);
inline constexpr std::size_t kLargePageBytes = std::size_t{2} * 1024 * 1024;

// `items` as `count` value-initialised elements, in memory advised for large pages before the
// first write where it is new and large enough.
template <class T> void ResizeOnLargePages(std::vector<T>& items, std::size_t count) {
    if (count > items.capacity() && count * sizeof(T) >= kLargePageBytes) {
        std::vector<T> fresh;
        fresh.reserve(count);
        AdviseLargePages(fresh.data(), count * sizeof(T));
        fresh.assign(items.begin(),
                     items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), count)));
        fresh.resize(count);
        items.swap(fresh);
        return;
    }
    items.resize(count);
}

} // namespace Engine
