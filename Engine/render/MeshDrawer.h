#pragma once

#include "Engine/render/Drawer.h"
#include "Engine/render/Mesh.h"

namespace Engine {

// Draws a mesh placed by the object's transform.
class MeshDrawer : public Drawer {
public:
    MeshDrawer() = default;
    explicit MeshDrawer(Mesh* mesh) : mesh_(mesh) {}
    MeshDrawer(const MeshDrawer&) = default;

    Mesh* GetMesh() const { return mesh_.Get(); }
    void SetMesh(Mesh* mesh) { mesh_ = mesh; }

protected:
    void BuildGeometry(DrawGeometry& out) override;

private:
    Ref<Mesh> mesh_;
};

} // namespace Engine
