#pragma once

#include "Engine/objects/Ref.h"
#include "ExternalShared/media/VertexHelper.h"

#include <memory>

namespace Engine {
class Material;
class Mesh;
class MeshDrawer;
class SceneObject;
} // namespace Engine

namespace Vexo {

// One combined mesh of a baked sprite group, drawn by its own scene object
// "Runtime Static Batch" with the group's material.
class StaticBatch {
public:
    explicit StaticBatch(Engine::Material* material);
    StaticBatch(const StaticBatch&) = delete;
    StaticBatch& operator=(const StaticBatch&) = delete;
    ~StaticBatch();

    Engine::Ref<Engine::Mesh> mesh;
    Vexo::Helpers::VertexHelper helper;
    Engine::Ref<Engine::SceneObject> object;
    Engine::Ref<Engine::MeshDrawer> renderer;
    int sortingOrder = 0;

    // The mesh takes the helper's geometry; the renderer the batch's sorting order.
    void Apply();
    // Nothing drawn until the batch is used again.
    void Empty();
};

} // namespace Vexo
