/*
 * Bounds the queue of offline hits as it grows and registers its types and fields for reflection.
 */
#include "ExternalShared/services/analytics/AnalyticsHolder.h"

#include "Engine/reflect/ModuleBuilder.h"

void AnalyticsHolder::Add(AnalyticsEntry entry) {
    // Makes room for the new entry: 500 entries lose one, while an overlong list of 510 loses 11,
    // leaving 499.
    if (Entries.size() >= MaxEntries) {
        Entries.erase(Entries.begin(),
                      Entries.begin() + static_cast<std::ptrdiff_t>(Entries.size() - MaxEntries + 1));
    }
    Entries.push_back(std::move(entry));
}

void RegisterAnalyticsTypes(Engine::Reflect::ModuleBuilder& module) {
    module.Struct<AnalyticsEntry>("AnalyticsEntry")
        .Field("RequestTime", &AnalyticsEntry::RequestTime)
        .Field("URL", &AnalyticsEntry::URL);
    module.Class<AnalyticsHolder>("AnalyticsHolder").Field("Entries", &AnalyticsHolder::Entries);
}
