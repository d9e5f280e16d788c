/*
 * Writes and reads the localisation records in the binary format, field by field. In each
 * extension ToBSArray emits members under fixed numbers and ReadField takes one numbered field
 * from the cursor, while FromBSArray passes its own extension type to ReadFields. The records
 * nest: the manager's list uses the row extension, and a row's list uses the variant text
 * extension. A number must mean the same member in ToBSArray and ReadField, as nothing else tells
 * the fields apart.
 */
#include "ExternalShared/localisation/LanguageRecordPairs.h"

#include "ExternalShared/serialization/ByteSerializerFields.h"

using F = ByteSerializerFields;
using S = ByteSerializer;

void LanguageManagerExtension::ToBSArray(const LanguageManager& value) {
    F::RecordList<LanguageEntryExtension>(1, &value.Entries);
}

std::shared_ptr<LanguageManager> LanguageManagerExtension::FromBSArray(std::shared_ptr<LanguageManager> value,
                                                                       ByteSerializer::Data data) {
    return F::ReadFields<LanguageManagerExtension>(std::move(value), data);
}

bool LanguageManagerExtension::ReadField(LanguageManager& record, int field, ByteReadCursor& cursor) {
    // False means the number is unknown and the cursor has not been moved, so the field is still
    // there to be passed over.
    if (field != 1) return false;
    F::ReadRecordList<LanguageEntryExtension>(cursor, record.Entries);
    return true;
}

// LanguageID, Type and the two times are not written, so reading a row leaves them as the record
// already had them.
void LanguageEntryExtension::ToBSArray(const LanguageEntry& value) {
    F::String(1, value.Language);
    F::String(2, value.ID);
    // The null pointer stands for a list that does not exist; an existing empty list is passed by
    // its address, which keeps the two cases apart.
    F::RecordList<LanguangeEntryTextExtension>(
        3, value.PlatformDependentTexts ? &*value.PlatformDependentTexts : nullptr);
}

std::shared_ptr<LanguageEntry> LanguageEntryExtension::FromBSArray(std::shared_ptr<LanguageEntry> value,
                                                                   ByteSerializer::Data data) {
    return F::ReadFields<LanguageEntryExtension>(std::move(value), data);
}

bool LanguageEntryExtension::ReadField(LanguageEntry& record, int field, ByteReadCursor& cursor) {
    switch (field) {
    case 1:
        cursor.ReadString(record.Language);
        return true;
    case 2:
        cursor.ReadString(record.ID);
        return true;
    case 3:
        // Made before the read, so a stored count of zero still gives an existing, empty list. A
        // second field 3 in the same row starts again from an empty list.
        record.PlatformDependentTexts.emplace();
        F::ReadRecordList<LanguangeEntryTextExtension>(cursor, *record.PlatformDependentTexts);
        return true;
    default:
        return false;
    }
}

void LanguangeEntryTextExtension::ToBSArray(const LanguangeEntryText& value) {
    F::String(1, value.Text);
    F::StringList(3, value.Targets ? &*value.Targets : nullptr);
}

std::shared_ptr<LanguangeEntryText>
LanguangeEntryTextExtension::FromBSArray(std::shared_ptr<LanguangeEntryText> value,
                                         ByteSerializer::Data data) {
    return F::ReadFields<LanguangeEntryTextExtension>(std::move(value), data);
}

bool LanguangeEntryTextExtension::ReadField(LanguangeEntryText& record, int field, ByteReadCursor& cursor) {
    switch (field) {
    case 1:
        cursor.ReadString(record.Text);
        return true;
    case 3:
        record.Targets.emplace();
        F::ReadStringList(cursor, *record.Targets);
        return true;
    default:
        return false;
    }
}

void LanguageKeyExtension::ToBSArray(const LanguageKey& value) {
    // As false is not written, no field arrives for it, and ReadField leaves the pattern flag of a
    // reused record unchanged.
    F::Bool(1, value.pattern);
    F::String(2, value.key);
}

std::shared_ptr<LanguageKey> LanguageKeyExtension::FromBSArray(std::shared_ptr<LanguageKey> value,
                                                               ByteSerializer::Data data) {
    return F::ReadFields<LanguageKeyExtension>(std::move(value), data);
}

bool LanguageKeyExtension::ReadField(LanguageKey& record, int field, ByteReadCursor& cursor) {
    switch (field) {
    case 1:
        record.pattern = cursor.ReadBool();
        return true;
    case 2:
        cursor.ReadString(record.key);
        return true;
    default:
        return false;
    }
}

// A new record type needs its line here as well as its extension.
void RegisterLanguageRecordPairs() {
    ByteSerializer::RegisterPair<LanguageEntry, LanguageEntryExtension>();
    ByteSerializer::RegisterPair<LanguageKey, LanguageKeyExtension>();
    ByteSerializer::RegisterPair<LanguageManager, LanguageManagerExtension>();
    ByteSerializer::RegisterPair<LanguangeEntryText, LanguangeEntryTextExtension>();
}
