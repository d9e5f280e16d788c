#include "ExternalShared/serialization/records/FrameworkRecordPairs.h"

#include "ExternalShared/serialization/ByteSerializerFields.h"
#include "ExternalShared/serialization/records/MathRecordPairs.h"

using F = ByteSerializerFields;
using S = ByteSerializer;

void EditorFileReferenceExtension::ToBSArray(const EditorFileReference& value) {
    F::String(1, value.Name);
    F::String(2, value.Path);
    F::String(3, value.GUID);
    F::Int32(4, value.LocalIdentifier);
}

std::shared_ptr<EditorFileReference> EditorFileReferenceExtension::FromBSArray(
    std::shared_ptr<EditorFileReference> value, ByteSerializer::Data data) {
    return F::ReadFields<EditorFileReferenceExtension>(std::move(value), data);
}

bool EditorFileReferenceExtension::ReadField(EditorFileReference& record, int field, ByteReadCursor& cursor) {
    switch (field) {
    case 1: cursor.ReadString(record.Name); return true;
    case 2: cursor.ReadString(record.Path); return true;
    case 3: cursor.ReadString(record.GUID); return true;
    case 4: record.LocalIdentifier = cursor.ReadInt32Variant(); return true;
    default: return false;
    }
}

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
    case 1: cursor.ReadString(record.URL); return true;
    case 2: cursor.ReadString(record.Port); return true;
    default: return false;
    }
}

namespace Vexo::Helpers {

void VertexHelperExtension::ToBSArray(const VertexHelper& value) {
    F::RecordList<Vector3Extension>(10, value.m_Positions.get());
    F::RecordList<Vector2Extension>(20, value.m_Uv0S.get());
    F::IntList(30, value.m_Indicies.get());
}

std::shared_ptr<VertexHelper> VertexHelperExtension::FromBSArray(std::shared_ptr<VertexHelper> value,
                                                                 ByteSerializer::Data data) {
    return F::ReadFields<VertexHelperExtension>(std::move(value), data);
}

bool VertexHelperExtension::ReadField(VertexHelper& record, int field, ByteReadCursor& cursor) {
    switch (field) {
    case 10:
        record.m_Positions = std::make_shared<VaryingVector3List>();
        F::ReadRecordList<Vector3Extension>(cursor, *record.m_Positions);
        return true;
    case 20:
        record.m_Uv0S = std::make_shared<VaryingVector2List>();
        F::ReadRecordList<Vector2Extension>(cursor, *record.m_Uv0S);
        return true;
    case 30:
        record.m_Indicies = std::make_shared<VaryingIntList>();
        F::ReadIntList(cursor, *record.m_Indicies);
        return true;
    default: return false;
    }
}

} // namespace Vexo::Helpers
