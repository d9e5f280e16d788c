#pragma once

namespace Engine {

// Hands the heap's free pages back to the system. After a scene change the memory of the scene
// left is free but still counted to the process, and the next scene's allocations rarely fit
// the same holes; without this the resident size only ever grows from map to map.
void ReturnFreedMemory();

} // namespace Engine
