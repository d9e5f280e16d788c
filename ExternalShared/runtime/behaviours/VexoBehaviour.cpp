/*
 * Fills and walks the two name-keyed event tables, whose pointers stay null until EnsureEvents
 * runs.
 */
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

void VexoBehaviour::EnsureEvents() {
    if (!eventPool_) eventPool_ = std::make_unique<EventTable>();
    if (!permanentEvents_) permanentEvents_ = std::make_unique<EventTable>();
}

void VexoBehaviour::SubscribeEvent(const std::string& name, VexoEvent current, bool isPermanent) {
    // Must come before the next line, which dereferences one of the pointers.
    EnsureEvents();
    EventTable& table = isPermanent ? *permanentEvents_ : *eventPool_;
    table[name].push_back(std::move(current));
}

void VexoBehaviour::InvokeIfExists(std::string_view name) {
    for (EventTable* table : {eventPool_.get(), permanentEvents_.get()}) {
        // Without a subscription both are null; a miss in one table still searches the other.
        if (table == nullptr) continue;
        auto found = table->find(std::string(name));
        if (found == table->end()) continue;
        for (const VexoEvent& event : found->second) (void)event; // wired for the editor only
    }
}
