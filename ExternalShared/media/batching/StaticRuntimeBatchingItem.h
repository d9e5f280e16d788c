#pragma once

#include "Engine/core/Bounds.h"
#include "Engine/core/Vector3.h"
#include "ExternalShared/media/VertexHelper.h"
#include "ExternalShared/media/VexoBundleObject.h"

#include <memory>

namespace Vexo {

class RuntimeAtlas;

// One item of a baked sprite group: its geometry in world space, sorting order, culling box
// and picture. The base class is the placeholder of an object that keeps its own renderer:
// it has no geometry and its operations do nothing.
class StaticRuntimeBatchingItem {
public:
    StaticRuntimeBatchingItem() = default;
    StaticRuntimeBatchingItem(const StaticRuntimeBatchingItem&) = delete;
    StaticRuntimeBatchingItem& operator=(const StaticRuntimeBatchingItem&) = delete;
    virtual ~StaticRuntimeBatchingItem() = default;

    std::shared_ptr<Vexo::Helpers::VertexHelper> vh;
    int sortingOrder = 0;
    Engine::Bounds bounds;
    std::shared_ptr<VexoBundleObject> m_TextureObj;
    // Run-time state, not stored.
    bool isVisible = false;
    bool isDirty = false;
    // Stored: the item stands for an object drawn by its own renderer.
    bool isStaticMesh = false;

    virtual void OnEnable(const std::shared_ptr<RuntimeAtlas>& atlas) { (void)atlas; }
    virtual void Rebuild() {}
    virtual void UpdatePosition(Engine::Vector3 position) { (void)position; }
    virtual void CalculateBounds() {}
    virtual void SetTRS(Engine::Vector3 position) { (void)position; }
};

} // namespace Vexo
