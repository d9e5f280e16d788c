/*
 * Keeps the current language number, its loaded dictionary and the listeners in one static State.
 * LanguageEntries fills the dictionary when it is first asked for, and OnLanguageChanged drops it
 * before telling the listeners, so a listener that asks for texts while being told gets the new
 * language.
 */
#include "ExternalShared/localisation/v2/LanguageManager.h"

#include "ExternalShared/localisation/ListenerWalk.h"
#include "ExternalShared/localisation/v2/Languages.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <memory>

namespace LanguageManagement::V2 {

namespace {

struct State {
    int language = LanguageManager::English;
    // The loaded asset, held so its dictionary outlives a reload of that asset.
    std::shared_ptr<ILanguage> entries;
    std::vector<ILanguageChanged*> listeners;
};

void Reset();

State& Current() {
    static State state;
    // A static initialiser runs once, so Reset is added on the first call and not again.
    static const bool resetRegistered = (FrameworkStatics::AddReset(&Reset), true);
    (void)resetRegistered;
    return state;
}

// Goes back to English without a dictionary or listeners, and tells nobody.
void Reset() { Current() = State{}; }

} // namespace

int LanguageManager::CurrentLanguage() { return Current().language; }

void LanguageManager::CurrentLanguage(int language) {
    State& state = Current();
    if (state.language == language) return;
    // Stored before the call, because listeners may read the number or load the dictionary from
    // it.
    state.language = language;
    OnLanguageChanged();
}

// The reference points into the held asset, which is let go at the next change, so ask again
// instead of keeping it.
const LanguageDictionary& LanguageManager::LanguageEntries() {
    State& state = Current();
    if (!state.entries) state.entries = LoadInstance(state.language);
    return state.entries->GetEntries();
}

const LanguageDictionary& LanguageManager::LoadLanguage(int language) {
    return LoadInstance(language)->GetEntries();
}

std::shared_ptr<ILanguage> LanguageManager::LoadInstance(int language) {
    // The list in Languages.h supplies the cases: its row 15 becomes case 15, returning
    // GermanLanguage::Instance().
    switch (language) {
#define LANGUAGE_MANAGEMENT_V2_CASE(number, Name)                                                            \
    case number:                                                                                             \
        return Name::Instance();
        LANGUAGE_MANAGEMENT_V2_LANGUAGES(LANGUAGE_MANAGEMENT_V2_CASE)
#undef LANGUAGE_MANAGEMENT_V2_CASE
    default:
        return EnglishLanguage::Instance();
    }
}

void LanguageManager::OnLanguageChanged() {
    State& state = Current();
    state.entries.reset();
    TellListeners(state.listeners, [](ILanguageChanged& listener) { listener.OnLanguageChanged(); });
}

std::vector<ILanguageChanged*>& LanguageManager::Listeners() { return Current().listeners; }

} // namespace LanguageManagement::V2
