#pragma once

#include "Engine/objects/Behaviour.h"
#include "Engine/ui/VertexStream.h"

// Scales its graphic's vertices about the graphic's own origin by a fixed factor.
class UIScaleMeshEffect : public Engine::Behaviour, public Engine::MeshRewriter {
public:
    UIScaleMeshEffect() = default;
    UIScaleMeshEffect(const UIScaleMeshEffect&) = default;

    float scaleFactor() const { return m_scaleFactor; }
    // Stores the factor and has the graphic rebuild its mesh.
    void scaleFactor(float value);

    void ModifyMesh(Engine::VertexStream& vh);
    void RewriteMesh(Engine::VertexStream& stream) override { ModifyMesh(stream); }

private:
    float m_scaleFactor = 1.0f;
};
