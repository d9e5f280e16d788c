#pragma once

#include "ExternalShared/media/VertexHelper.h"
#include "ExternalShared/serialization/ByteSerializer.h"

#include <memory>

class ByteReadCursor;

// The vertex helper's binary record. A reader given no object makes one at the first field
// and returns null for data without fields.
namespace Vexo::Helpers {

// 10 positions (Vector3 records), 20 first uvs (Vector2 records), 30 indices (varints); each
// list when it exists.
struct VertexHelperExtension {
    static void ToBSArray(const VertexHelper& value);
    static std::shared_ptr<VertexHelper> FromBSArray(std::shared_ptr<VertexHelper> value,
                                                     ByteSerializer::Data data);
    static bool ReadField(VertexHelper& record, int field, ByteReadCursor& cursor);
};

} // namespace Vexo::Helpers
