/*
 * Turns an editor file reference into numbered fields and back, with the writer's numbers matched
 * by the cases of ReadField.
 */
#include "ExternalShared/serialization/records/FrameworkRecordPairs.h"

#include "ExternalShared/serialization/ByteSerializerFields.h"

using F = ByteSerializerFields;
using S = ByteSerializer;

void EditorFileReferenceExtension::ToBSArray(const EditorFileReference& value) {
    // These numbers are the stored format: renumbering one here or in ReadField makes existing
    // data land in the wrong member.
    F::String(1, value.Name);
    F::String(2, value.Path);
    F::String(3, value.GUID);
    F::Int32(4, value.LocalIdentifier);
}

std::shared_ptr<EditorFileReference> EditorFileReferenceExtension::FromBSArray(
    std::shared_ptr<EditorFileReference> value, ByteSerializer::Data data) {
    return F::ReadFields<EditorFileReferenceExtension>(std::move(value), data);
}

// False means nothing was taken from the cursor, so the field's value is still to be skipped.
bool EditorFileReferenceExtension::ReadField(EditorFileReference& record, int field, ByteReadCursor& cursor) {
    switch (field) {
    case 1: cursor.ReadString(record.Name); return true;
    case 2: cursor.ReadString(record.Path); return true;
    case 3: cursor.ReadString(record.GUID); return true;
    case 4: record.LocalIdentifier = cursor.ReadInt32Variant(); return true;
    default: return false;
    }
}
