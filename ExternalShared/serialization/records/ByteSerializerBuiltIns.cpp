#include "ExternalShared/serialization/records/ByteSerializerBuiltIns.h"

#include "ExternalShared/localisation/LanguageRecordPairs.h"
#include "ExternalShared/media/VexoBundleRecordPairs.h"
#include "ExternalShared/media/batching/BatchingRecordPairs.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/records/FrameworkRecordPairs.h"
#include "ExternalShared/serialization/records/MathRecordPairs.h"

namespace ByteSerializerBuiltIns {

void RegisterBuiltInTypes() {
    ByteSerializer::RegisterPair<Engine::Bounds, BoundsExtension>();
    ByteSerializer::RegisterPair<Engine::Color, ColorExtension>();
    ByteSerializer::RegisterPair<EditorFileReference, EditorFileReferenceExtension>();
    RegisterLanguageRecordPairs();
    ByteSerializer::RegisterPair<Engine::Matrix4x4, Matrix4x4Extension>();
    ByteSerializer::RegisterPair<Vexo::VexoBundleManifest, Vexo::VexoBundleManifestExtension>();
    ByteSerializer::RegisterPair<Vexo::VexoBundleManifestEntry, Vexo::VexoBundleManifestEntryExtension>();
    ByteSerializer::RegisterPair<Vexo::VexoBundleManifestSpriteEntry, Vexo::VexoBundleManifestSpriteEntryExtension>();
    ByteSerializer::RegisterPair<Vexo::VexoBundleObject, Vexo::VexoBundleObjectExtension>();
    ByteSerializer::RegisterPair<Engine::Quaternion, QuaternionExtension>();
    ByteSerializer::RegisterPair<Engine::Rect, RectExtension>();
    ByteSerializer::RegisterPair<Vexo::RuntimeMeshCombiner, Vexo::RuntimeMeshCombinerExtension>();
    ByteSerializer::RegisterPair<Vexo::RuntimeSprite, Vexo::RuntimeSpriteExtension>();
    ByteSerializer::RegisterPair<Vexo::StaticRuntimeBatchingItem, Vexo::StaticRuntimeBatchingItemExtension>();
    ByteSerializer::RegisterPair<Engine::Vector2, Vector2Extension>();
    ByteSerializer::RegisterPair<Engine::Vector3, Vector3Extension>();
    ByteSerializer::RegisterPair<Engine::Vector4, Vector4Extension>();
    ByteSerializer::RegisterPair<Vexo::Helpers::VertexHelper, Vexo::Helpers::VertexHelperExtension>();
    ByteSerializer::RegisterPair<WebSocketEntry, WebSocketEntryExtension>();
}

} // namespace ByteSerializerBuiltIns
