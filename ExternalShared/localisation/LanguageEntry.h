#pragma once

#include "ExternalShared/localisation/LanguageEntryType.h"
#include "ExternalShared/localisation/LanguangeEntryText.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One row of the language table: a key's texts in one language. Only Language, ID and
// PlatformDependentTexts are stored in the asset; the rest belongs to the editing tools.
class LanguageEntry {
public:
    using TextList = std::vector<std::shared_ptr<LanguangeEntryText>>;

    // System-language number (English is 10).
    int LanguageID = 0;
    std::optional<std::string> Language;
    std::optional<std::string> ID;
    // Elements may be null: they are written as empty blocks.
    std::optional<TextList> PlatformDependentTexts;
    LanguageEntryType Type = LanguageEntryType::Used;
    // UTC tick counts (100 ns units since the start of year 1).
    std::int64_t CreationTime = 0;
    std::int64_t LastModificationTime = 0;

    // A new row with both times set to now.
    static std::shared_ptr<LanguageEntry> CreateNew();
    // Stamps the row as changed now.
    void Modified();
    // The row as JSON text.
    std::string ToString() const;
};
