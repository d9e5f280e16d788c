#include "ExternalShared/media/batching/RuntimeMeshCombinerBehaviour.h"

#include "Engine/core/Log.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/SpriteDrawer.h"
#include "ExternalShared/serialization/ByteSerializer.h"

#include <exception>

namespace Vexo {

void RuntimeMeshCombinerBehaviour::Awake() {
    // Sprite renderers left below a baked group draw twice; a normal group has none.
    const std::size_t leftOver = Owner().GetComponentsInChildren<Engine::SpriteDrawer>(true).size();
    Engine::Log::Info("Baked sprite group " + Owner().Name() + ": " + std::to_string(leftOver) +
                      " sprite renderers below it");
    auto combiner = std::make_shared<RuntimeMeshCombiner>();
    try {
        if (!ByteData.empty()) ByteSerializer::Deserialize<RuntimeMeshCombiner>(ByteData, combiner);
    } catch (const std::exception& failure) {
        // A group whose record does not read draws nothing rather than half of itself.
        Engine::Log::Error("Baked sprite group " + Owner().Name() +
                           " has an unreadable record: " + failure.what());
        combiner->Sprites.Clear();
    }
    combiner->Init(Owner());
    Combiner = std::move(combiner);
}

void RuntimeMeshCombinerBehaviour::OnDestroy() { Combiner.reset(); }

} // namespace Vexo
