/*
 * Answers which forms may stand on a platform kind and stores the list of masks behind that answer
 * as a single field.
 */
#include "Scripts/data/PlatformData.h"

#include "ExternalShared/serialization/ByteSerializerFields.h"

namespace Quabb {

int PlatformData::MaskOf(PlatformTypes kind) const {
    const int index = static_cast<int>(kind);
    if (!CollisionMatrix || index < 0 || index >= static_cast<int>(CollisionMatrix->size())) return 0;
    return (*CollisionMatrix)[static_cast<std::size_t>(index)];
}

void PlatformDataExtension::ToBSArray(const PlatformData& value) {
    ByteSerializerFields::IntList(1, value.CollisionMatrix ? &*value.CollisionMatrix : nullptr);
}

std::shared_ptr<PlatformData> PlatformDataExtension::FromBSArray(std::shared_ptr<PlatformData> value,
                                                                 ByteSerializer::Data data) {
    int field = ByteSerializer::ReadToken(data);
    // Without any field the given pointer comes back as it was, null included.
    if (field > 0 && !value) value = std::make_shared<PlatformData>();
    while (field > 0) {
        if (field == 1) {
            std::vector<int> entries;
            ByteSerializerFields::ReadIntList(data, entries);
            // Assigned even when no entries were read, so a stored empty list comes back as an
            // empty list and not as a missing one.
            value->CollisionMatrix = std::move(entries);
        } else {
            ByteSerializer::ReadSkip(data);
        }
        field = ByteSerializer::ReadToken(data);
    }
    return value;
}

} // namespace Quabb
