#pragma once

#include "ExternalShared/media/VertexHelper.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/records/EditorFileReference.h"
#include "ExternalShared/services/WebSocketEntry.h"

#include <memory>

class ByteReadCursor;

// Record pairs of the framework's own records. A reader given no object makes one at the
// first field and returns null for data without fields.

// 1 Name, 2 Path, 3 GUID (strings, when not null), 4 LocalIdentifier (varint, when not 0).
struct EditorFileReferenceExtension {
    static void ToBSArray(const EditorFileReference& value);
    static std::shared_ptr<EditorFileReference> FromBSArray(std::shared_ptr<EditorFileReference> value,
                                                            ByteSerializer::Data data);
    static bool ReadField(EditorFileReference& record, int field, ByteReadCursor& cursor);
};

// 1 URL, 2 Port (strings, when not null).
struct WebSocketEntryExtension {
    static void ToBSArray(const WebSocketEntry& value);
    static std::shared_ptr<WebSocketEntry> FromBSArray(std::shared_ptr<WebSocketEntry> value,
                                                       ByteSerializer::Data data);
    static bool ReadField(WebSocketEntry& record, int field, ByteReadCursor& cursor);
};

namespace Vexo::Helpers {

// 10 positions (Vector3 records), 20 first uvs (Vector2 records), 30 indices (varints); each
// list when it exists.
struct VertexHelperExtension {
    static void ToBSArray(const VertexHelper& value);
    static std::shared_ptr<VertexHelper> FromBSArray(std::shared_ptr<VertexHelper> value, ByteSerializer::Data data);
    static bool ReadField(VertexHelper& record, int field, ByteReadCursor& cursor);
};

} // namespace Vexo::Helpers
