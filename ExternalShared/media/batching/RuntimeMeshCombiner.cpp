/*
 * Merges the meshes of a group's visible items into batches that share one material. Init ties the
 * group to the late-update callback, the atlas and the mesh drawer, and hands the atlas to the
 * items; before it has run there are no batches and a pass returns at once. Each pass first looks
 * for a dirty item or a change of visibility, and only then refills the batches in list order.
 */
#include "ExternalShared/media/batching/RuntimeMeshCombiner.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Frustum.h"
#include "Engine/render/Material.h"
#include "Engine/render/MeshDrawer.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"
#include "ExternalShared/media/batching/MobileAlphaBlend.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"

namespace Vexo {

using CallbackManagement::CallbackManager;

std::array<Engine::Plane, 6> RuntimeMeshCombiner::CameraPlanes{};

// Both the callback and the atlas handler hold a plain pointer to this group, and the shared atlas
// can outlive it. A handler of 0 means that Init never subscribed.
RuntimeMeshCombiner::~RuntimeMeshCombiner() {
    updateToken_.Cancel();
    if (Atlas && atlasHandler_ != 0) Atlas->RemoveAtlasTextureChanged(atlasHandler_);
}

void RuntimeMeshCombiner::Init(Engine::SceneObject& owner) {
    // Not persistent: the group ends with its scene.
    updateToken_ = CallbackManager::OnLateUpdate(this, MID_LATE_UPDATE, true);
    MobileAlphaBlend::Register();
    material = Engine::Material::Create(MobileAlphaBlend::ShaderName);
    Atlas = RuntimeAtlas::GetAtlas(owner.Name());
    atlasHandler_ = Atlas->AddAtlasTextureChanged(
        [this](Engine::RenderTarget* texture) { OnAtlasTextureChanged(texture); });
    // The handler reports later changes; a texture the atlas already has is taken over directly.
    if (Engine::RenderTarget* texture = Atlas->RenderTexture()) material->SetMainTexture(texture);
    batches.clear();
    batches.push_back(std::make_unique<StaticBatch>(material.Get()));
    meshFilter = owner.AddComponent<Engine::MeshDrawer>();
    meshFilter->SetSharedMaterial(material.Get());
    for (int i = 0; i < Sprites.Length; ++i)
        if (Sprites.Buffer[i]) Sprites.Buffer[i]->OnEnable(Atlas);
}

void RuntimeMeshCombiner::AddToCombine(std::shared_ptr<StaticRuntimeBatchingItem> item) {
    if (!item) return;
    for (int i = 0; i < Sprites.Length; ++i) {
        // With orders 1, 3, 3, 5, a new item of order 3 stops at index 1 and lands before both
        // equals. Empty entries are stepped over.
        if (Sprites.Buffer[i] && Sprites.Buffer[i]->sortingOrder >= item->sortingOrder) {
            Sprites.Insert(i, std::move(item));
            return;
        }
    }
    Sprites.Add(std::move(item));
}

void RuntimeMeshCombiner::OnAtlasTextureChanged(Engine::RenderTarget* texture) {
    if (Engine::Material* target = material.Get()) target->SetMainTexture(texture);
}

void RuntimeMeshCombiner::OnCallback(int, float) { LateUpdatePass(); }

void RuntimeMeshCombiner::LateUpdatePass() {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (camera == nullptr || batches.empty()) return;
    CameraPlanes = Engine::Frustum::FromCamera(*camera).planes;
    batches[0]->helper.SoftClear();

    bool changed = false;
    // This loop only reads, so stopping at the first difference loses nothing: the refill below
    // visits the whole list and updates the flags.
    for (int i = 0; i < Sprites.Length && !changed; ++i) {
        const StaticRuntimeBatchingItem* item = Sprites.Buffer[i].get();
        if (item &&
            (item->isDirty || Engine::Frustum::TestBox(CameraPlanes, item->bounds) != item->isVisible))
            changed = true;
    }
    if (!changed) return;
    ++rebuilds_;

    // Batch 0 counts as used even when nothing is in view, so it is then applied with an empty
    // helper and its old picture goes away.
    std::size_t used = 1;
    StaticBatch* current = batches[0].get();
    for (int i = 0; i < Sprites.Length; ++i) {
        // Held for the round: an item's rebuild may reach back into the group.
        const std::shared_ptr<StaticRuntimeBatchingItem> item = Sprites.Buffer[i];
        if (!item) continue;
        if (Engine::Frustum::TestBox(CameraPlanes, item->bounds)) {
            if (!item->isVisible) {
                // Set before Rebuild because a sprite answers the atlas's IsTextureValid with this
                // flag, and the atlas may ask during the request.
                item->isVisible = true;
                item->Rebuild();
            }
            if (!item->isStaticMesh) {
                if (item->vh) current->helper.Combine(*item->vh);
            } else if (current->helper.currentVertCount() > 0) {
                // A placeholder drawn by its own renderer splits the batches.
                if (used == batches.size()) batches.push_back(std::make_unique<StaticBatch>(material.Get()));
                current = batches[used].get();
                current->helper.SoftClear();
                ++used;
            }
            // The last visible item decides. Sprites of order 1 and 2, a placeholder of 3 and a
            // sprite of 4 give batch 0 order 2, and batch 1 first 3, then 4.
            current->sortingOrder = item->sortingOrder;
        } else {
            item->isVisible = false;
        }
        // Cleared after Rebuild, since an atlas answer during that call sets the flag although its
        // geometry has just been combined. An answer that comes later sets it again for the next
        // pass.
        item->isDirty = false;
    }
    for (std::size_t b = 0; b < batches.size(); ++b) {
        if (b < used) {
            batches[b]->Apply();
        } else {
            // Batches a smaller pass leaves unused would keep drawing what left the view.
            batches[b]->Empty();
        }
    }
    usedBatches_ = static_cast<int>(used);
}

} // namespace Vexo
