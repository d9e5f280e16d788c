#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Object;

// The slot table of every live engine object of a host; the static calls use the running host's
// table (the host makes it first and frees it last). An id packs a slot index (low 32 bits,
// 1-based so 0 means none) and the slot's generation (high 32 bits); a slot's generation grows
// each time it is freed, and each host's table starts above every generation an earlier one
// used, so an id is never handed out twice in the process and a stale id (of a freed object or
// an ended host) never finds the object that took its slot over.
// Objects made while no host runs go in a table of their own, marked in the index's top bit.
class ObjectTable {
public:
    ObjectTable();
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    static uint64_t Add(Object* object);
    // Frees the slot when `id` still names it; a stale or zero id is ignored.
    static void Remove(uint64_t id);

    static Object* Find(uint64_t id) { return TableOf(id).FindHere(id); }
    static bool IsAlive(uint64_t id) { return Find(id) != nullptr; }

    // Live objects of the running host's table.
    static std::size_t LiveCount() { return current_->live_; }

private:
    friend class Host;
    static constexpr uint32_t kLooseBit = 0x80000000u;

    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };

    explicit ObjectTable(uint32_t indexMark);
    static ObjectTable& Loose();
    static ObjectTable& TableOf(uint64_t id) {
        return (static_cast<uint32_t>(id) & kLooseBit) != 0 ? Loose() : *current_;
    }
    // The host's table becomes the current one while the host lives.
    static void MakeCurrent(ObjectTable* table) { current_ = table != nullptr ? table : &Loose(); }

    Object* FindHere(uint64_t id) const {
        const uint32_t index = (static_cast<uint32_t>(id) & ~kLooseBit);
        if ((static_cast<uint32_t>(id) & kLooseBit) != indexMark_ || index == 0 || index > slots_.size())
            return nullptr;
        const Slot& slot = slots_[index - 1];
        return slot.generation == static_cast<uint32_t>(id >> 32) ? slot.object : nullptr;
    }
    uint64_t AddHere(Object* object);
    void RemoveHere(uint64_t id);

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::size_t live_ = 0;
    uint32_t indexMark_ = 0;
    uint32_t firstGeneration_ = 1;
    uint32_t highestGeneration_ = 1;

    static ObjectTable* current_;
};

} // namespace Engine
