#pragma once

#include "ExternalShared/localisation/v2/ILanguage.h"

#include <memory>
#include <vector>

// A second design with one asset per language, keyed by number. Nothing in the game uses it.
namespace LanguageManagement::V2 {

class LanguageManager {
public:
    static constexpr int English = 10;

    static int CurrentLanguage();
    // A different number drops the dictionary and tells the listeners.
    static void CurrentLanguage(int language);
    // The current language's dictionary, loaded on first use.
    static const LanguageDictionary& LanguageEntries();
    // The dictionary of the language with that number; a number without a language class
    // gives English.
    static const LanguageDictionary& LoadLanguage(int language);
    static void OnLanguageChanged();
    static std::vector<ILanguageChanged*>& Listeners();

private:
    static std::shared_ptr<ILanguage> LoadInstance(int language);
};

} // namespace LanguageManagement::V2
