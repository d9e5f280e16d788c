/*
 * Stamps language rows with UTC ticks and writes them out as JSON. CreateNew reads the clock once,
 * so a row that was never modified has equal creation and modification times.
 */
#include "ExternalShared/localisation/LanguageEntry.h"

#include "ExternalShared/serialization/DateHelper.h"
#include "ExternalShared/serialization/json/JSONExtension.h"

std::shared_ptr<LanguageEntry> LanguageEntry::CreateNew() {
    auto entry = std::make_shared<LanguageEntry>();
    const std::int64_t now = Vexo::Helpers::DateHelper::GetCurrentUTCTimeTicks();
    entry->CreationTime = now;
    entry->LastModificationTime = now;
    return entry;
}

void LanguageEntry::Modified() { LastModificationTime = Vexo::Helpers::DateHelper::GetCurrentUTCTimeTicks(); }

std::string LanguageEntry::ToString() const { return Vexo::Extensions::JSONExtension::ToJson(*this); }
