#pragma once

#include "Engine/core/OrderedDictionary.h"
#include "ExternalShared/localisation/ILanguageChanged.h"
#include "ExternalShared/localisation/LanguageEntry.h"
#include "ExternalShared/localisation/LanguageFormat.h"
#include "ExternalShared/serialization/loaders/ByteLoader.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The language table, a read-only data asset ("Generated/LanguageManager_bs"), and the static
// look-up of texts by key. From its rows one flat table from key to text is built for the
// current language and build target on first use, and dropped when either changes. A key
// without a text shows as the key itself. Main thread only.
class LanguageManager : public ByteLoader<LanguageManager> {
public:
    static constexpr std::string_view TypeName = "LanguageManager";
    static constexpr const char* DefaultLanguage = "English";
    static constexpr int DefaultLanguageID = 10;
    // A table always holds the default language's texts, so an override too short to hold a
    // row is a damaged file (a full disk, a cut copy): logged and skipped.
    static constexpr bool EmptyOverrideHoldsNothing = true;

    using Table = Engine::OrderedDictionary<std::string, std::string>;

    // Rows in asset order; a null row is read back as an empty one.
    std::vector<std::shared_ptr<LanguageEntry>> Entries;

    // Start-up, after the first scene: builds the table and lets the framework's data
    // singletons take their progress label from it.
    static void Init();

    // The current table, built on first use. A row that cannot give a text (a second row of
    // the same key, a row without texts) is skipped with a log line; the rows after it count.
    static const Table& CurrentLanguage();
    static const std::string& Language();
    // A different name drops the table; the same name changes nothing.
    static void Language(std::string language);
    static const std::string& CurrentTarget();
    // Drops the table even when the target is unchanged.
    static void SetCurrentBuildTarget(std::string target);
    // Drops the table and the pattern lists, then tells every listener, first registered first.
    static void OnLanguageChanged();

    // The key's text, or the key itself.
    static std::string Get(std::string_view key);
    // The key's text with "{0}", "{1}", ... replaced by the arguments; the key itself,
    // unformatted, when missing. A text that cannot be formatted with them is shown as it is
    // and logged once per table.
    static std::string Get(std::string_view key, std::span<const std::string> args);
    template <class... Args>
    requires(sizeof...(Args) > 0) static std::string GetFormat(std::string_view key, const Args&... args) {
        const std::string texts[] = {LanguageFormat::Argument(args)...};
        return Get(key, std::span<const std::string>(texts));
    }
    static std::string GetFormat(std::string_view key, std::span<const std::string> args) {
        return Get(key, args);
    }
    static bool Contains(std::string_view key);
    // The texts, in table order, of every key that contains `pattern`; computed once per pattern
    // and table.
    static const std::vector<std::string>& GetPattern(std::string_view pattern);

    // Registered listeners; they add and remove themselves and are not owned.
    static std::vector<ILanguageChanged*>& ILanguageChangedList();
    static void AddListener(ILanguageChanged* listener);
    // Removes the first occurrence.
    static void RemoveListener(ILanguageChanged* listener);

    // `text` formatted with `args`, or `text` as it is (logged once per key and table) when it
    // cannot be; shared by the key forms above.
    static std::string FormatText(std::string_view key, const std::string& text,
                                  std::span<const std::string> args);
};
