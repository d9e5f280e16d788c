/*
 * Owns a runtime mesh and the scene object that draws it, both made on construction and released
 * with the batch. Geometry gathers in the helper and reaches the mesh only through Apply, while
 * Empty clears both sides.
 */
#include "ExternalShared/media/batching/StaticBatch.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/Material.h"
#include "Engine/render/Mesh.h"
#include "Engine/render/MeshDrawer.h"

namespace Vexo {

StaticBatch::StaticBatch(Engine::Material* material) {
    mesh = Engine::Mesh::Create("Runtime Static Batch");
    object = Engine::SceneObject::Create("Runtime Static Batch");
    renderer = object->AddComponent<Engine::MeshDrawer>(mesh.Get());
    renderer->SetSharedMaterial(material);
}

StaticBatch::~StaticBatch() {
    // Destroy is not called at all without a current host. The references are also checked one by
    // one, as either object may already be gone.
    if (!Engine::Host::CurrentOrNull()) return;
    if (object) Engine::Destroy(object.Get());
    if (mesh) Engine::Destroy(mesh.Get());
}

void StaticBatch::Apply() {
    if (Engine::Mesh* target = mesh.Get()) helper.FillMesh(*target);
    if (Engine::MeshDrawer* drawer = renderer.Get()) drawer->SetSortingOrder(sortingOrder);
}

void StaticBatch::Empty() {
    helper.SoftClear();
    if (Engine::Mesh* target = mesh.Get()) target->Clear();
}

} // namespace Vexo
