#pragma once

#include "ExternalShared/localisation/v2/ILanguage.h"
#include "ExternalShared/serialization/loaders/ByteLoader.h"

namespace LanguageManagement::V2 {

// A language as a byte-loaded data asset of its own type. No record pair is defined for these
// assets, so each loads as an empty dictionary.
template <class T> class BaseLanguage : public ByteLoader<T>, public ILanguage {
public:
    LanguageDictionary Entries;

    const LanguageDictionary& GetEntries() const override { return Entries; }
    bool InBuild() override { return false; }
    // The dictionary of T's loaded instance.
    static const LanguageDictionary& GetValues() { return ByteLoader<T>::Instance()->GetEntries(); }
};

} // namespace LanguageManagement::V2
