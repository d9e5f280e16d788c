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
    int field = S::ReadToken(data);
    if (field > 0 && !value) value = std::make_shared<EditorFileReference>();
    while (field > 0) {
        switch (field) {
        case 1: value->Name = S::ReadString(data); break;
        case 2: value->Path = S::ReadString(data); break;
        case 3: value->GUID = S::ReadString(data); break;
        case 4: value->LocalIdentifier = S::ReadInt32Variant(data); break;
        default: S::ReadSkip(data); break;
        }
        field = S::ReadToken(data);
    }
    return value;
}

void WebSocketEntryExtension::ToBSArray(const WebSocketEntry& value) {
    F::String(1, value.URL);
    F::String(2, value.Port);
}

std::shared_ptr<WebSocketEntry> WebSocketEntryExtension::FromBSArray(std::shared_ptr<WebSocketEntry> value,
                                                                     ByteSerializer::Data data) {
    int field = S::ReadToken(data);
    if (field > 0 && !value) value = std::make_shared<WebSocketEntry>();
    while (field > 0) {
        switch (field) {
        case 1: value->URL = S::ReadString(data); break;
        case 2: value->Port = S::ReadString(data); break;
        default: S::ReadSkip(data); break;
        }
        field = S::ReadToken(data);
    }
    return value;
}

namespace Vexo::Helpers {

void VertexHelperExtension::ToBSArray(const VertexHelper& value) {
    F::RecordList<Vector3Extension>(10, value.m_Positions.get());
    F::RecordList<Vector2Extension>(20, value.m_Uv0S.get());
    F::IntList(30, value.m_Indicies.get());
}

std::shared_ptr<VertexHelper> VertexHelperExtension::FromBSArray(std::shared_ptr<VertexHelper> value,
                                                                 ByteSerializer::Data data) {
    int field = S::ReadToken(data);
    if (field > 0 && !value) value = std::make_shared<VertexHelper>();
    while (field > 0) {
        switch (field) {
        case 10:
            value->m_Positions = std::make_shared<VaryingVector3List>();
            F::ReadRecordList<Vector3Extension>(data, *value->m_Positions);
            break;
        case 20:
            value->m_Uv0S = std::make_shared<VaryingVector2List>();
            F::ReadRecordList<Vector2Extension>(data, *value->m_Uv0S);
            break;
        case 30:
            value->m_Indicies = std::make_shared<VaryingIntList>();
            F::ReadIntList(data, *value->m_Indicies);
            break;
        default: S::ReadSkip(data); break;
        }
        field = S::ReadToken(data);
    }
    return value;
}

} // namespace Vexo::Helpers
