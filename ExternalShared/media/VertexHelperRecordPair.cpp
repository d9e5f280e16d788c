/*
 * Moves a mesh's positions, first uvs and indices between a VertexHelper and its byte record.
 * Writing passes each list as a raw pointer, null when the helper has none; reading goes through
 * the shared field reader, with ReadField taking one field at a time.
 */
#include "ExternalShared/media/VertexHelperRecordPair.h"

#include "ExternalShared/serialization/ByteSerializerFields.h"
#include "ExternalShared/serialization/records/MathRecordPairs.h"

using F = ByteSerializerFields;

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
        // A new list replaces the held one, so a repeated field keeps its last list and other
        // holders of the old list see no change.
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
    default:
        // The cursor has not been moved here; false leaves the field's value to the caller.
        return false;
    }
}

} // namespace Vexo::Helpers
