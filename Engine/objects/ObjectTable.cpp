#include "Engine/objects/ObjectTable.h"

namespace Engine {

uint64_t ObjectTable::Add(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        slots_.push_back(Slot{});
        index = static_cast<uint32_t>(slots_.size() - 1);
    }
    Slot& slot = slots_[index];
    slot.object = object;
    ++live_;
    return (static_cast<uint64_t>(slot.generation) << 32) | (index + 1);
}

void ObjectTable::Remove(uint64_t id) {
    if (Find(id) == nullptr) return;
    const uint32_t index = static_cast<uint32_t>(id) - 1;
    Slot& slot = slots_[index];
    slot.object = nullptr;
    // Generation 0 is skipped so that no id ever has an all-zero high half by accident.
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(index);
    --live_;
}

} // namespace Engine
