#pragma once

#include "ExternalShared/media/batching/RuntimeMeshCombiner.h"
#include "ExternalShared/media/batching/RuntimeSprite.h"
#include "ExternalShared/serialization/ByteSerializer.h"

#include <memory>

// Record pairs of baked sprite groups. A reader given no object makes one at the first field.

namespace Vexo {

// 10 Sprites: count, then one block per item (an empty block is a plain item).
struct RuntimeMeshCombinerExtension {
    static void ToBSArray(const RuntimeMeshCombiner& value);
    static std::shared_ptr<RuntimeMeshCombiner> FromBSArray(std::shared_ptr<RuntimeMeshCombiner> value,
                                                            ByteSerializer::Data data);
};

// The sprite's own fields: 10 drawingDimensions, 20 localToWorldMatrix, both always.
struct RuntimeSpriteExtension {
    static void ToBSArray(const RuntimeSprite& value);
    static std::shared_ptr<RuntimeSprite> FromBSArray(std::shared_ptr<RuntimeSprite> value,
                                                      ByteSerializer::Data data);
};

// 1500 a RuntimeSprite's own record (first, and only for a sprite), 20 sortingOrder,
// 30 bounds (always), 40 m_TextureObj, 50 isStaticMesh. Any other subclass is refused.
struct StaticRuntimeBatchingItemExtension {
    static void ToBSArray(const StaticRuntimeBatchingItem& value);
    static std::shared_ptr<StaticRuntimeBatchingItem>
    FromBSArray(std::shared_ptr<StaticRuntimeBatchingItem> value, ByteSerializer::Data data);
};

// The three pairs, in the order of their built-in keys.
void RegisterBatchingRecordPairs();

} // namespace Vexo
