/*
 * Writes and reads the rating record as numbered fields. The numbers in both methods must agree,
 * and changing one makes stored records unreadable in that field.
 */
#include "ExternalShared/services/rate/RateHelperExtension.h"

#include "ExternalShared/serialization/ByteSerializerFields.h"

using F = ByteSerializerFields;
using S = ByteSerializer;

void RateHelperExtension::ToBSArray(const RateHelper& value) {
    F::String(1, value.RatedVersion);
    F::Int32(2, value.CurrentEventCount);
}

std::shared_ptr<RateHelper> RateHelperExtension::FromBSArray(std::shared_ptr<RateHelper> value,
                                                             ByteSerializer::Data data) {
    int field = S::ReadToken(data);
    // Data without a field creates no object: a null value stays null, and an existing one is
    // returned unchanged.
    if (field > 0 && !value) value = std::make_shared<RateHelper>();
    while (field > 0) {
        switch (field) {
        case 1:
            value->RatedVersion = S::ReadString(data);
            break;
        case 2:
            value->CurrentEventCount = S::ReadInt32Variant(data);
            break;
        default:
            // Skipping an unknown field keeps the reader aligned on the next token.
            S::ReadSkip(data);
            break;
        }
        field = S::ReadToken(data);
    }
    return value;
}
