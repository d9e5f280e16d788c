#pragma once

#include "Engine/core/Matrix4x4.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector4.h"
#include "Engine/objects/Object.h"
#include "ExternalShared/collections/Array.h"
#include "ExternalShared/media/VexoBundleManifestSpriteEntry.h"
#include "ExternalShared/media/atlas/IRuntimeAtlasElement.h"
#include "ExternalShared/media/batching/StaticRuntimeBatchingItem.h"

#include <memory>

namespace Vexo {

// The baked form of one scene sprite: a bundle picture drawn with its own sprite mesh, placed by
// a fixed matrix and textured from the group's runtime atlas. It asks the atlas for its picture
// when it first comes into view, and its uvs follow the picture when the atlas repacks. An
// engine object, so the atlas can hold it safely.
class RuntimeSprite : public StaticRuntimeBatchingItem, public Engine::Object, public IRuntimeAtlasElement {
public:
    RuntimeSprite();
    // As the scene is prepared: a scene sprite's sorting order, its transform's world matrix,
    // the group's atlas and its picture; the bounds are computed from the picture.
    RuntimeSprite(int order, const Engine::Matrix4x4& matrix, std::shared_ptr<RuntimeAtlas> atlas,
                  std::shared_ptr<VexoBundleObject> picture);

    Engine::Vector4 drawingDimensions;
    Engine::Matrix4x4 localToWorldMatrix = Engine::Matrix4x4::Identity();
    // Alpha factors that no drawing step reads.
    float externalAlpha = 1.0f;
    float internalAlpha() const { return m_internalAlpha; }

    void SetAtlas(std::shared_ptr<RuntimeAtlas> atlas) { m_atlas = std::move(atlas); }
    const std::shared_ptr<VexoBundleManifestSpriteEntry>& SpriteEntry() const { return m_SpriteEntry; }
    Engine::Rect UvRect() const { return m_uvRect; }
    const AtlasPicture& RequestInFlight() const { return m_ObjectRequested; }
    const Vexo::Array<Engine::Vector2>& SavedUv() const { return saved_UV; }

    void OnEnable(const std::shared_ptr<RuntimeAtlas>& atlas) override;
    void Rebuild() override;
    void UpdatePosition(Engine::Vector3 position) override;
    void CalculateBounds() override;
    void SetTRS(Engine::Vector3 position) override;

    void OnImageLoaded(const AtlasPicture& requestedObj, Engine::Material* requestedMat, Engine::Rect uvRect,
                       bool alreadyLoaded) override;
    void OnRuntimeAtlasSizeChanged(const AtlasNode& node) override;
    void OnRuntimeAtlasReset() override;
    bool IsTextureValid(const AtlasPicture& textureObj, Engine::Material* mat) override;
    void InValidate() override;

    // The drawing rectangle (x min, y min, x max, y max) in local units of a picture's sprite.
    static Engine::Vector4 DrawingDimensions(const VexoBundleManifestSpriteEntry& entry);

private:
    void RebuildGeometry();
    void FixUvs();

    std::shared_ptr<RuntimeAtlas> m_atlas;
    std::shared_ptr<VexoBundleManifestSpriteEntry> m_SpriteEntry;
    Engine::Rect m_uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Vexo::Array<Engine::Vector2> saved_UV;
    AtlasPicture m_ObjectRequested;
    float m_internalAlpha = 0.0f;
};

} // namespace Vexo
