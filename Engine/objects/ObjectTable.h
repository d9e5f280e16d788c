#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Object;

// The process-wide slot table of every live engine object. An id packs a slot index
// (low 32 bits, 1-based so 0 means none) and the slot's generation (high 32 bits); a slot's
// generation grows each time it is freed, so an id is never handed out twice and a stale id
// never finds the object that took its slot over.
class ObjectTable {
public:
    static uint64_t Add(Object* object);
    // Frees the slot when `id` still names it; a stale or zero id is ignored.
    static void Remove(uint64_t id);

    static Object* Find(uint64_t id) {
        const uint32_t index = static_cast<uint32_t>(id);
        if (index == 0 || index > slots_.size()) return nullptr;
        const Slot& slot = slots_[index - 1];
        return slot.generation == static_cast<uint32_t>(id >> 32) ? slot.object : nullptr;
    }
    static bool IsAlive(uint64_t id) { return Find(id) != nullptr; }

    static std::size_t LiveCount() { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static inline std::vector<Slot> slots_;
    static inline std::vector<uint32_t> free_;
    static inline std::size_t live_ = 0;
};

} // namespace Engine
