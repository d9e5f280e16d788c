/*
 * Answers text look-ups from a table holding one language's rows, with texts chosen for one build
 * target. The table is built from the asset at the first look-up, and pattern results are cached
 * on top of it. A change of language or target drops both before the listeners are told, so a
 * listener that reads a text during the call gets it from a table built with the new values.
 */
#include "ExternalShared/localisation/LanguageManager.h"

#include "ExternalShared/localisation/ListenerWalk.h"

#include "Engine/core/Log.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/startup/Global.h"
#include "ExternalShared/serialization/loaders/LoaderSupport.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <unordered_map>

namespace {

// Together with std::equal_to<> this lets the pattern cache be searched with a string_view,
// without building a string for each look-up.
struct PatternHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The patterns and the unformattable keys depend on the table and are dropped with it; language,
// target and listeners survive a language change.
struct LanguageState {
    std::string language = LanguageManager::DefaultLanguage;
    std::string target = BuildTargetHelper::CurrentBuildTarget();
    std::optional<LanguageManager::Table> table;
    std::unordered_map<std::string, std::vector<std::string>, PatternHash, std::equal_to<>> patterns;
    std::vector<ILanguageChanged*> listeners;
    // Keys whose text could not be formatted, reported once per table.
    std::set<std::string, std::less<>> unformattable;
};

void ResetState();

LanguageState& State() {
    static LanguageState state;
    // The comma expression registers the reset once, on the first call. The flag lives outside the
    // state, so a reset does not register it again.
    static const bool resetRegistered = (FrameworkStatics::AddReset(&ResetState), true);
    (void)resetRegistered;
    return state;
}

// Assigns into the same object, so references to the state stay valid, but the listeners are
// forgotten and language and target return to their defaults.
void ResetState() { State() = LanguageState{}; }

// The first text meant for the target wins, otherwise the first in the list. The list must not be
// empty, and the result is null when that fallback element is null.
const LanguangeEntryText* ChooseText(const LanguageEntry::TextList& texts, const std::string& target) {
    for (const std::shared_ptr<LanguangeEntryText>& text : texts) {
        if (text && text->IsMeantFor(target)) return text.get();
    }
    return texts.front().get();
}

// The index counts from 0 over all rows of the asset, not just those of the current language.
std::string RowName(const LanguageEntry& entry, std::size_t index) {
    return "row " + std::to_string(index) + " (\"" + entry.ID.value_or("") + "\")";
}

void Build(LanguageState& state) {
    // Current at once, so a look-up made while the asset loads sees an empty table, not a
    // second build.
    state.table.emplace();
    std::shared_ptr<LanguageManager> asset;
    try {
        asset = LanguageManager::Instance();
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("The language table could not be read; texts show as their keys: ") +
                           error.what());
        // The empty table stays in place, so every look-up falls back to its key and the asset is
        // not read again until the table is dropped.
        return;
    }
    if (!asset) return;
    LanguageManager::Table& table = *state.table;
    const std::vector<std::shared_ptr<LanguageEntry>>& entries = asset->Entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LanguageEntry* entry = entries[i].get();
        // A row without a language differs from every language and is passed over without a
        // warning.
        if (entry == nullptr || entry->Language != state.language) continue;
        if (!entry->ID) {
            Engine::Log::Warning("Language table, " + state.language + ": " + RowName(*entry, i) +
                                 " has no key and is skipped");
            continue;
        }
        if (!entry->PlatformDependentTexts || entry->PlatformDependentTexts->empty()) {
            Engine::Log::Warning("Language table, " + state.language + ": " + RowName(*entry, i) +
                                 " has no text and is skipped");
            continue;
        }
        const LanguangeEntryText* chosen = ChooseText(*entry->PlatformDependentTexts, state.target);
        // A null choice still adds the key with an empty text, so Get returns "" for it and not
        // the key.
        const std::string text = chosen ? chosen->TagText() : std::string();
        if (!table.TryAdd(*entry->ID, text)) {
            Engine::Log::Warning("Language table, " + state.language + ": " + RowName(*entry, i) +
                                 " repeats a key; the first row of it is kept");
        }
    }
}

// Ends the life of the references that CurrentLanguage and GetPattern handed out.
void Drop(LanguageState& state) {
    state.table.reset();
    state.patterns.clear();
    state.unformattable.clear();
}

} // namespace

void LanguageManager::Init() {
    // Gives the loaders their text look-up first, then builds the table now instead of at the
    // first look-up.
    Vexo::Loaders::SetLocalisedTextSource([](std::string_view key) { return Get(key); });
    (void)CurrentLanguage();
}

const LanguageManager::Table& LanguageManager::CurrentLanguage() {
    LanguageState& state = State();
    if (!state.table) Build(state);
    return *state.table;
}

const std::string& LanguageManager::Language() { return State().language; }

void LanguageManager::Language(std::string language) {
    LanguageState& state = State();
    // Setting the same language again keeps the table and tells no one, unlike
    // SetCurrentBuildTarget, which rebuilds and notifies even for an equal target.
    if (state.language == language) return;
    state.language = std::move(language);
    OnLanguageChanged();
}

const std::string& LanguageManager::CurrentTarget() { return State().target; }

void LanguageManager::SetCurrentBuildTarget(std::string target) {
    State().target = std::move(target);
    OnLanguageChanged();
}

void LanguageManager::OnLanguageChanged() {
    LanguageState& state = State();
    Drop(state);
    TellListeners(state.listeners, [](ILanguageChanged& listener) { listener.OnLanguageChanged(); });
}

std::string LanguageManager::Get(std::string_view key) {
    const std::string* text = CurrentLanguage().Find(key);
    return text ? *text : std::string(key);
}

std::string LanguageManager::Get(std::string_view key, std::span<const std::string> args) {
    const std::string* text = CurrentLanguage().Find(key);
    // A missing key comes back unformatted, so braces in it are kept and no warning is logged.
    if (text == nullptr) return std::string(key);
    return FormatText(key, *text, args);
}

std::string LanguageManager::FormatText(std::string_view key, const std::string& text,
                                        std::span<const std::string> args) {
    if (std::optional<std::string> formatted = LanguageFormat::TryFormat(text, args))
        return std::move(*formatted);
    LanguageState& state = State();
    // The insertion succeeds only for the first failure of a key, so later ones stay silent, even
    // with other arguments, until the table is dropped.
    if (state.unformattable.insert(std::string(key)).second) {
        Engine::Log::Warning("The text of \"" + std::string(key) + "\" in " + state.language +
                             " cannot be formatted with " + std::to_string(args.size()) +
                             " argument(s) and is shown as it is: " + text);
    }
    return text;
}

bool LanguageManager::Contains(std::string_view key) { return CurrentLanguage().Contains(key); }

const std::vector<std::string>& LanguageManager::GetPattern(std::string_view pattern) {
    const Table& table = CurrentLanguage();
    LanguageState& state = State();
    if (auto found = state.patterns.find(pattern); found != state.patterns.end()) return found->second;
    std::vector<std::string> texts;
    for (const auto& [key, text] : table) {
        // An empty pattern is found in every key and so collects all texts.
        if (key.find(pattern) != std::string::npos) texts.push_back(text);
    }
    // An empty result is cached too, so a pattern without matches is not searched again. The
    // returned reference survives the adding of further patterns, as unordered_map does not move
    // its elements.
    return state.patterns.emplace(std::string(pattern), std::move(texts)).first->second;
}

std::vector<ILanguageChanged*>& LanguageManager::ILanguageChangedList() { return State().listeners; }

// The pointer is not owned, so a listener must be removed before it is destroyed. Adding it twice
// stores it twice, and each RemoveListener call takes out one entry.
void LanguageManager::AddListener(ILanguageChanged* listener) { State().listeners.push_back(listener); }

void LanguageManager::RemoveListener(ILanguageChanged* listener) {
    std::vector<ILanguageChanged*>& listeners = State().listeners;
    const auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) listeners.erase(found);
}
