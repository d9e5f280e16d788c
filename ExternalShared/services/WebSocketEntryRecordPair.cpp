/*
 * Converts a WebSocketEntry to and from numbered binary fields. The numbers in ToBSArray and
 * ReadField must agree, since data already written is matched to members by number alone.
 */
#include "ExternalShared/services/WebSocketEntryRecordPair.h"

#include "ExternalShared/serialization/ByteSerializerFields.h"

using F = ByteSerializerFields;

void WebSocketEntryExtension::ToBSArray(const WebSocketEntry& value) {
    F::String(1, value.URL);
    F::String(2, value.Port);
}

std::shared_ptr<WebSocketEntry> WebSocketEntryExtension::FromBSArray(std::shared_ptr<WebSocketEntry> value,
                                                                     ByteSerializer::Data data) {
    return F::ReadFields<WebSocketEntryExtension>(std::move(value), data);
}

bool WebSocketEntryExtension::ReadField(WebSocketEntry& record, int field, ByteReadCursor& cursor) {
    switch (field) {
    case 1:
        cursor.ReadString(record.URL);
        return true;
    case 2:
        cursor.ReadString(record.Port);
        return true;
    default:
        // False marks a number this record does not know; the cursor has not been moved at that
        // point.
        return false;
    }
}
