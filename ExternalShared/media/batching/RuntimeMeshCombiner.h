#pragma once

#include "Engine/core/Plane.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/collections/BufferedList.h"
#include "ExternalShared/media/batching/StaticBatch.h"
#include "ExternalShared/media/batching/StaticRuntimeBatchingItem.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

#include <array>
#include <memory>
#include <vector>

namespace Engine {
class Material;
class MeshDrawer;
class RenderTarget;
class SceneObject;
} // namespace Engine

namespace Vexo {

class RuntimeAtlas;

// A baked sprite group: its items in ascending sorting order, their pictures packed into an
// atlas named after the group's object, merged in every late-update pass into as few meshes
// as the placeholders allow. A pass in which no item is dirty and none changed visibility does
// nothing beyond that test.
class RuntimeMeshCombiner : public CallbackManagement::ICallbackReceiver {
public:
    static constexpr int MID_LATE_UPDATE = 0;

    RuntimeMeshCombiner() = default;
    RuntimeMeshCombiner(const RuntimeMeshCombiner&) = delete;
    RuntimeMeshCombiner& operator=(const RuntimeMeshCombiner&) = delete;
    ~RuntimeMeshCombiner() override;

    std::shared_ptr<RuntimeAtlas> Atlas;
    BufferedList<std::shared_ptr<StaticRuntimeBatchingItem>> Sprites;
    std::vector<std::unique_ptr<StaticBatch>> batches;
    Engine::Ref<Engine::Material> material;
    Engine::Ref<Engine::MeshDrawer> meshFilter;
    // The main camera's six planes as of the last pass.
    static std::array<Engine::Plane, 6> CameraPlanes;

    void Init(Engine::SceneObject& owner);
    // Before the first item of greater or equal order: among equal orders the newest first.
    void AddToCombine(std::shared_ptr<StaticRuntimeBatchingItem> item);
    void OnAtlasTextureChanged(Engine::RenderTarget* texture);
    void OnCallback(int methodID, float time) override;
    // The pass itself (public for tests and tools).
    void LateUpdatePass();
    // Batches in use after the last rebuild.
    int UsedBatches() const { return usedBatches_; }
    int Rebuilds() const { return rebuilds_; }

private:
    CallbackManagement::JobCancellationToken updateToken_;
    int atlasHandler_ = 0;
    int usedBatches_ = 0;
    int rebuilds_ = 0;
};

} // namespace Vexo
