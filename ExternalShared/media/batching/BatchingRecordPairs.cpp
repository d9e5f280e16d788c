/*
 * Writes and reads a baked group as nested, numbered fields of a byte stream. The group's record
 * holds one block per item, and an item that is a sprite nests the sprite's record inside its own
 * block. Reading follows the same nesting, with one twist: the item object passed in may be
 * exchanged for a sprite on the way, so callers keep the pointer that comes back.
 * RegisterBatchingRecordPairs makes the three type pairs known to the serializer.
 */
#include "ExternalShared/media/batching/BatchingRecordPairs.h"

#include "ExternalShared/media/VexoBundleRecordPairs.h"
#include "ExternalShared/serialization/ByteSerializerFields.h"
#include "ExternalShared/serialization/records/MathRecordPairs.h"

namespace Vexo {

using F = ByteSerializerFields;
using S = ByteSerializer;

void RuntimeMeshCombinerExtension::ToBSArray(const RuntimeMeshCombiner& value) {
    F::RecordList<StaticRuntimeBatchingItemExtension>(10, &value.Sprites);
}

std::shared_ptr<RuntimeMeshCombiner>
RuntimeMeshCombinerExtension::FromBSArray(std::shared_ptr<RuntimeMeshCombiner> value,
                                          ByteSerializer::Data data) {
    return F::ReadFields(std::move(value), data, [&](RuntimeMeshCombiner& combiner, int field) {
        if (field != 10) return false;
        // Read here rather than as a plain record list: an item block may turn into a sprite.
        const MemoryOffset list = S::ReadStartSubItem(data);
        const int count = S::ReadCount(data);
        auto& sprites = combiner.Sprites;
        // Clearing first makes the record replace items the combiner already holds instead of
        // adding to them.
        sprites.Clear();
        sprites.MakeLargerThan(count);
        for (int i = 0; i < count; ++i) {
            const MemoryOffset item = S::ReadStartSubItem(data);
            // A fresh plain item goes in, so an empty block still yields an object and not null,
            // and the list gets one entry per block.
            auto read = StaticRuntimeBatchingItemExtension::FromBSArray(
                std::make_shared<StaticRuntimeBatchingItem>(), data);
            S::ReadEndSubItem(item);
            sprites.Add(std::move(read));
        }
        S::ReadEndSubItem(list);
        return true;
    });
}

void RuntimeSpriteExtension::ToBSArray(const RuntimeSprite& value) {
    // Field numbers count within their own record: 20 is the matrix here but the sorting order in
    // the enclosing item record. The base class fields are left to the item's writer.
    F::ValueRecord<Vector4Extension>(10, value.drawingDimensions);
    F::ValueRecord<Matrix4x4Extension>(20, value.localToWorldMatrix);
}

std::shared_ptr<RuntimeSprite> RuntimeSpriteExtension::FromBSArray(std::shared_ptr<RuntimeSprite> value,
                                                                   ByteSerializer::Data data) {
    return F::ReadFields(std::move(value), data, [&](RuntimeSprite& sprite, int field) {
        switch (field) {
        case 10:
            sprite.drawingDimensions = F::ReadValueRecord<Vector4Extension, Engine::Vector4>(data);
            return true;
        case 20:
            sprite.localToWorldMatrix = F::ReadValueRecord<Matrix4x4Extension, Engine::Matrix4x4>(data);
            return true;
        default:
            return false;
        }
    });
}

void StaticRuntimeBatchingItemExtension::ToBSArray(const StaticRuntimeBatchingItem& value) {
    // Goes ahead of the other fields because reading it may exchange the object, and the later
    // fields must land on the final one.
    F::IncludedSubtype<StaticRuntimeBatchingItem, RuntimeSprite, RuntimeSpriteExtension>(
        1500, value, "StaticRuntimeBatchingItem");
    F::Int32(20, value.sortingOrder);
    F::ValueRecord<BoundsExtension>(30, value.bounds);
    F::Record<VexoBundleObjectExtension>(40, value.m_TextureObj);
    F::Bool(50, value.isStaticMesh);
}

std::shared_ptr<StaticRuntimeBatchingItem>
StaticRuntimeBatchingItemExtension::FromBSArray(std::shared_ptr<StaticRuntimeBatchingItem> value,
                                                ByteSerializer::Data data) {
    int field = S::ReadToken(data);
    // Made only when a field is present, so a null value with an empty record comes back null.
    if (field > 0 && !value) value = std::make_shared<StaticRuntimeBatchingItem>();
    while (field > 0) {
        switch (field) {
        case 1500:
            // From here on value may point to a RuntimeSprite; the cases below write through its
            // base class.
            F::ReadIncludedSubtype<RuntimeSprite, RuntimeSpriteExtension>(data, value);
            break;
        case 20:
            value->sortingOrder = S::ReadInt32Variant(data);
            break;
        case 30:
            value->bounds = F::ReadValueRecord<BoundsExtension, Engine::Bounds>(data);
            break;
        case 40:
            value->m_TextureObj = F::ReadRecord<VexoBundleObjectExtension, VexoBundleObject>(data);
            break;
        case 50:
            value->isStaticMesh = S::ReadBool(data);
            break;
        default:
            // The unknown field's content has to be consumed, or the next ReadToken would take its
            // bytes for a field header.
            S::ReadSkip(data);
            break;
        }
        field = S::ReadToken(data);
    }
    return value;
}

void RegisterBatchingRecordPairs() {
    ByteSerializer::RegisterPair<RuntimeMeshCombiner, RuntimeMeshCombinerExtension>();
    ByteSerializer::RegisterPair<RuntimeSprite, RuntimeSpriteExtension>();
    ByteSerializer::RegisterPair<StaticRuntimeBatchingItem, StaticRuntimeBatchingItemExtension>();
}

} // namespace Vexo
