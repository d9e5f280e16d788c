#pragma once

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

} // namespace Engine
