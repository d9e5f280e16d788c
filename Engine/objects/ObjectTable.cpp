#include "Engine/objects/ObjectTable.h"

namespace Engine {

namespace {
// Process-wide on purpose: the generation the next host's table starts at keeps ids unique
// across hosts.
uint32_t g_nextFirstGeneration = 1;
} // namespace

ObjectTable* ObjectTable::current_ = &ObjectTable::Loose();

ObjectTable& ObjectTable::Loose() {
    static ObjectTable loose(kLooseBit);
    return loose;
}

ObjectTable::ObjectTable() : ObjectTable(0u) {}

ObjectTable::ObjectTable(uint32_t indexMark)
    : indexMark_(indexMark), firstGeneration_(g_nextFirstGeneration),
      highestGeneration_(g_nextFirstGeneration) {}

ObjectTable::~ObjectTable() {
    if (indexMark_ == 0) {
        // Generation 0 is skipped so that no id ever has an all-zero high half by accident.
        g_nextFirstGeneration = highestGeneration_ + 1 == 0 ? 1 : highestGeneration_ + 1;
    }
    if (current_ == this && indexMark_ == 0) current_ = &Loose();
}

uint64_t ObjectTable::Add(Object* object) { return current_->AddHere(object); }

void ObjectTable::Remove(uint64_t id) { TableOf(id).RemoveHere(id); }

uint64_t ObjectTable::AddHere(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        slots_.push_back(Slot{nullptr, firstGeneration_});
        index = static_cast<uint32_t>(slots_.size() - 1);
        // The free list never holds more than every slot: its room grows with the table, so
        // freeing objects never allocates.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    }
    Slot& slot = slots_[index];
    slot.object = object;
    ++live_;
    return (static_cast<uint64_t>(slot.generation) << 32) | ((index + 1) | indexMark_);
}

void ObjectTable::RemoveHere(uint64_t id) {
    if (FindHere(id) == nullptr) return;
    const uint32_t index = (static_cast<uint32_t>(id) & ~kLooseBit) - 1;
    Slot& slot = slots_[index];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    if (slot.generation > highestGeneration_) highestGeneration_ = slot.generation;
    free_.push_back(index);
    --live_;
}

} // namespace Engine
