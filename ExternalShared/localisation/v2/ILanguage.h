#pragma once

#include <string>
#include <unordered_map>

namespace LanguageManagement::V2 {

using LanguageDictionary = std::unordered_map<int, std::string>;

// One language's texts by integer key.
class ILanguage {
public:
    virtual ~ILanguage() = default;
    virtual const LanguageDictionary& GetEntries() const = 0;
};

// Told when the current language of this manager changes.
class ILanguageChanged {
public:
    virtual ~ILanguageChanged() = default;
    virtual void OnLanguageChanged() = 0;
};

} // namespace LanguageManagement::V2
