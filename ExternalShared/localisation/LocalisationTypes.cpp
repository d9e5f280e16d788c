/*
 * Describes the localisation records to the type registry, pairing each member with a name. It
 * covers more than the binary pairs do: Comment, LanguageID, Type and the two times are listed
 * here but are not written there.
 */
#include "ExternalShared/localisation/LocalisationTypes.h"

#include "Engine/reflect/ModuleBuilder.h"
#include "ExternalShared/localisation/LanguageEntry.h"
#include "ExternalShared/localisation/LanguageKey.h"
#include "ExternalShared/localisation/LanguageManager.h"

void RegisterLocalisationTypes(Engine::Reflect::ModuleBuilder& module) {
    module.Enum<LanguageEntryType>("LanguageEntryType")
        .Value("Used", LanguageEntryType::Used)
        .Value("DoNotTranslate", LanguageEntryType::DoNotTranslate)
        .Value("NotUsed", LanguageEntryType::NotUsed);
    module.Class<LanguangeEntryText>("LanguangeEntryText")
        .Field("Text", &LanguangeEntryText::Text)
        .Field("Comment", &LanguangeEntryText::Comment)
        .Field("Targets", &LanguangeEntryText::Targets);
    // The names are plain strings, so renaming a member in C++ leaves its registered name as it
    // was, and changing a string here changes the name the registry knows. A member added to the
    // record stays unknown to the registry until it gets a line here.
    module.Class<LanguageEntry>("LanguageEntry")
        .Field("LanguageID", &LanguageEntry::LanguageID)
        .Field("Language", &LanguageEntry::Language)
        .Field("ID", &LanguageEntry::ID)
        .Field("PlatformDependentTexts", &LanguageEntry::PlatformDependentTexts)
        .Field("Type", &LanguageEntry::Type)
        .Field("CreationTime", &LanguageEntry::CreationTime)
        .Field("LastModificationTime", &LanguageEntry::LastModificationTime);
    module.Class<LanguageKey>("LanguageKey")
        .Field("pattern", &LanguageKey::pattern)
        .Field("key", &LanguageKey::key);
    module.Class<LanguageManager>("LanguageManager").Field("Entries", &LanguageManager::Entries);
}
