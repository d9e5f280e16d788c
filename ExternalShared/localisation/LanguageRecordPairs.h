#pragma once

#include "ExternalShared/localisation/LanguageEntry.h"
#include "ExternalShared/localisation/LanguageKey.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/localisation/LanguangeEntryText.h"
#include "ExternalShared/serialization/ByteSerializer.h"

class ByteReadCursor;

#include <memory>

// Binary record pairs of the localisation records. A reader given no object makes one at the
// first field and returns null for data without fields; unknown fields are skipped.

// 1 Entries: a block of the count and one block per row (a null row as an empty block).
struct LanguageManagerExtension {
    static void ToBSArray(const LanguageManager& value);
    static std::shared_ptr<LanguageManager> FromBSArray(std::shared_ptr<LanguageManager> value,
                                                        ByteSerializer::Data data);
    static bool ReadField(LanguageManager& record, int field, ByteReadCursor& cursor);
};

// 1 Language, 2 ID (strings, when not null), 3 PlatformDependentTexts (a block of the count and
// one block per text, when the list exists).
struct LanguageEntryExtension {
    static void ToBSArray(const LanguageEntry& value);
    static std::shared_ptr<LanguageEntry> FromBSArray(std::shared_ptr<LanguageEntry> value,
                                                      ByteSerializer::Data data);
    static bool ReadField(LanguageEntry& record, int field, ByteReadCursor& cursor);
};

// 1 Text (string, when not null), 3 Targets (a block of the count and the strings, when the
// list exists). Field 2 is not used.
struct LanguangeEntryTextExtension {
    static void ToBSArray(const LanguangeEntryText& value);
    static std::shared_ptr<LanguangeEntryText> FromBSArray(std::shared_ptr<LanguangeEntryText> value,
                                                           ByteSerializer::Data data);
    static bool ReadField(LanguangeEntryText& record, int field, ByteReadCursor& cursor);
};

// 1 pattern (varint 1, only when true), 2 key (string, when not null).
struct LanguageKeyExtension {
    static void ToBSArray(const LanguageKey& value);
    static std::shared_ptr<LanguageKey> FromBSArray(std::shared_ptr<LanguageKey> value,
                                                    ByteSerializer::Data data);
    static bool ReadField(LanguageKey& record, int field, ByteReadCursor& cursor);
};

// The four pairs, in the order of their built-in keys.
void RegisterLanguageRecordPairs();
