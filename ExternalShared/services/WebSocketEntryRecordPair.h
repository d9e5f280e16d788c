#pragma once

#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/services/WebSocketEntry.h"

#include <memory>

class ByteReadCursor;

// The web-socket entry's binary record. A reader given no object makes one at the first
// field and returns null for data without fields.
// 1 URL, 2 Port (strings, when not null).
struct WebSocketEntryExtension {
    static void ToBSArray(const WebSocketEntry& value);
    static std::shared_ptr<WebSocketEntry> FromBSArray(std::shared_ptr<WebSocketEntry> value,
                                                       ByteSerializer::Data data);
    static bool ReadField(WebSocketEntry& record, int field, ByteReadCursor& cursor);
};
