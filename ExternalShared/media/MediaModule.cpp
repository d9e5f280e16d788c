#include "ExternalShared/media/MediaModule.h"

#include "ExternalShared/media/ColorExtension.h"
#include "ExternalShared/media/VertexHelperRecordPair.h"
#include "ExternalShared/media/VexoBundleRecordPairs.h"
#include "ExternalShared/media/batching/BatchingRecordPairs.h"
#include "ExternalShared/serialization/records/ByteSerializerBuiltIns.h"

namespace Vexo {

// Hands four registration functions to the binary serializer's built-in list, each under its own
// Place. The colour and the vertex helper are single types, so they use RegisterPair with the type
// and its record code, while bundle manifests and batching bring functions of their own.
void RegisterMediaModule() {
    using ByteSerializerBuiltIns::Add;
    using ByteSerializerBuiltIns::Place;
    Add(Place::Color, &ByteSerializer::RegisterPair<Engine::Color, ColorExtension>);
    Add(Place::BundleManifest, &RegisterVexoBundleRecordPairs);
    Add(Place::Batching, &RegisterBatchingRecordPairs);
    Add(Place::VertexHelper,
        &ByteSerializer::RegisterPair<Helpers::VertexHelper, Helpers::VertexHelperExtension>);
}

} // namespace Vexo
