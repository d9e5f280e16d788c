#include "ExternalShared/localisation/LanguageRecordPairs.h"

#include "ExternalShared/serialization/ByteSerializerFields.h"

using F = ByteSerializerFields;
using S = ByteSerializer;

void LanguageManagerExtension::ToBSArray(const LanguageManager& value) {
    F::RecordList<LanguageEntryExtension>(1, &value.Entries);
}

std::shared_ptr<LanguageManager> LanguageManagerExtension::FromBSArray(std::shared_ptr<LanguageManager> value,
                                                                       ByteSerializer::Data data) {
    return F::ReadFields(std::move(value), data, [data](LanguageManager& record, int field) {
        if (field != 1) return false;
        F::ReadRecordList<LanguageEntryExtension>(data, record.Entries);
        return true;
    });
}

void LanguageEntryExtension::ToBSArray(const LanguageEntry& value) {
    F::String(1, value.Language);
    F::String(2, value.ID);
    F::RecordList<LanguangeEntryTextExtension>(
        3, value.PlatformDependentTexts ? &*value.PlatformDependentTexts : nullptr);
}

std::shared_ptr<LanguageEntry> LanguageEntryExtension::FromBSArray(std::shared_ptr<LanguageEntry> value,
                                                                   ByteSerializer::Data data) {
    return F::ReadFields(std::move(value), data, [data](LanguageEntry& record, int field) {
        switch (field) {
        case 1:
            record.Language = S::ReadString(data);
            return true;
        case 2:
            record.ID = S::ReadString(data);
            return true;
        case 3:
            record.PlatformDependentTexts.emplace();
            F::ReadRecordList<LanguangeEntryTextExtension>(data, *record.PlatformDependentTexts);
            return true;
        default:
            return false;
        }
    });
}

void LanguangeEntryTextExtension::ToBSArray(const LanguangeEntryText& value) {
    F::String(1, value.Text);
    F::StringList(3, value.Targets ? &*value.Targets : nullptr);
}

std::shared_ptr<LanguangeEntryText>
LanguangeEntryTextExtension::FromBSArray(std::shared_ptr<LanguangeEntryText> value,
                                         ByteSerializer::Data data) {
    return F::ReadFields(std::move(value), data, [data](LanguangeEntryText& record, int field) {
        switch (field) {
        case 1:
            record.Text = S::ReadString(data);
            return true;
        case 3:
            record.Targets.emplace();
            F::ReadStringList(data, *record.Targets);
            return true;
        default:
            return false;
        }
    });
}

void LanguageKeyExtension::ToBSArray(const LanguageKey& value) {
    F::Bool(1, value.pattern);
    F::String(2, value.key);
}

std::shared_ptr<LanguageKey> LanguageKeyExtension::FromBSArray(std::shared_ptr<LanguageKey> value,
                                                               ByteSerializer::Data data) {
    return F::ReadFields(std::move(value), data, [data](LanguageKey& record, int field) {
        switch (field) {
        case 1:
            record.pattern = S::ReadBool(data);
            return true;
        case 2:
            record.key = S::ReadString(data);
            return true;
        default:
            return false;
        }
    });
}

void RegisterLanguageRecordPairs() {
    ByteSerializer::RegisterPair<LanguageEntry, LanguageEntryExtension>();
    ByteSerializer::RegisterPair<LanguageKey, LanguageKeyExtension>();
    ByteSerializer::RegisterPair<LanguageManager, LanguageManagerExtension>();
    ByteSerializer::RegisterPair<LanguangeEntryText, LanguangeEntryTextExtension>();
}
