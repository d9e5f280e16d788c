#pragma once

#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/records/EditorFileReference.h"

#include <memory>

class ByteReadCursor;

// The record pair of the serialization's own record. A reader given no object makes one at
// the first field and returns null for data without fields.

// 1 Name, 2 Path, 3 GUID (strings, when not null), 4 LocalIdentifier (varint, when not 0).
struct EditorFileReferenceExtension {
    static void ToBSArray(const EditorFileReference& value);
    static std::shared_ptr<EditorFileReference> FromBSArray(std::shared_ptr<EditorFileReference> value,
                                                            ByteSerializer::Data data);
    static bool ReadField(EditorFileReference& record, int field, ByteReadCursor& cursor);
};
