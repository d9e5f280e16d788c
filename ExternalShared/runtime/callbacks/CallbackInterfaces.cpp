#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>

namespace CallbackManagement {

namespace {

// Where the engine object of one receiver class lies, from the receiver's interface part. The
// table of a receiver's virtual calls is one per class and per place of the interface inside
// it (also while a base part is being built), so it names the answer of the cross-cast
// exactly. A fact about a class, true for the life of the program, so the table is never reset;
// one table per thread, so a slot is never read while another thread rewrites it.
struct ReceiverClass {
    const void* table = nullptr;
    std::ptrdiff_t toObject = 0;
    bool isObject = false;
};

constexpr std::size_t kClassSlots = 64;
thread_local std::array<ReceiverClass, kClassSlots> s_classes{};

const void* TableOf(const ICallbackReceiver* receiver) {
    const void* table;
    std::memcpy(&table, static_cast<const void*>(receiver), sizeof table);
    return table;
}

} // namespace

uint64_t ReceiverRef::IdOf(const ICallbackReceiver* receiver) {
    if (receiver == nullptr) return 0;
    const void* table = TableOf(receiver);
    ReceiverClass& slot = s_classes[std::hash<const void*>{}(table) / alignof(void*) % kClassSlots];
    if (slot.table != table) {
        const auto* object = dynamic_cast<const Engine::Object*>(receiver);
        slot.table = table;
        slot.isObject = object != nullptr;
        slot.toObject = object ? reinterpret_cast<const char*>(object) - reinterpret_cast<const char*>(receiver) : 0;
    }
    if (!slot.isObject) return 0;
    return reinterpret_cast<const Engine::Object*>(reinterpret_cast<const char*>(receiver) + slot.toObject)->Id();
}

} // namespace CallbackManagement
