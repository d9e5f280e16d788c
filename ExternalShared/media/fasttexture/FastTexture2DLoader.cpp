/*
 * Asks the bundle object for a texture whenever the component is enabled, and puts it on the
 * material when the answer arrives. The request holds a small Answer object that forwards the
 * asset to the loader. Destruction unloads the bundle object before the base class cleans up.
 */
#include "ExternalShared/media/fasttexture/FastTexture2DLoader.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/render/NameHash.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/media/VexoBundle.h"
#include "ExternalShared/media/VexoBundleTextures.h"

#include <memory>

namespace Vexo {

// The answer holds the loader by Ref, so an answer after the loader went is dropped.
class FastTexture2DLoader::Answer : public IVexoAsyncRequestFinished {
public:
    explicit Answer(FastTexture2DLoader* loader) : loader_(loader) {}
    void OnVexoAsyncRequestFinished(const VexoAsset& asset) override {
        if (FastTexture2DLoader* loader = loader_.Get()) loader->OnVexoAsyncRequestFinished(asset);
    }

private:
    Engine::Ref<FastTexture2DLoader> loader_;
};

void FastTexture2DLoader::RemapReferences(const Engine::CloneMap& map) {
    Behaviour::RemapReferences(map);
    material = map.Remap(material);
}

void FastTexture2DLoader::OnEnable() {
    Behaviour::OnEnable();
    Objects.LoadAssetAsync<Engine::Ref<Engine::Texture>>(std::make_shared<Answer>(this));
}

void FastTexture2DLoader::OnVexoAsyncRequestFinished(const VexoAsset& asset) {
    Engine::Material* target = material.Get();
    // Checked on arrival, since the material may have gone while the request was running.
    if (target == nullptr) return;
    const auto texture = asset.As<Engine::Ref<Engine::Texture>>();
    // The property is set to null rather than left with its previous picture.
    target->SetTextureProperty(Engine::PropertyId(TextureProperties), texture ? texture->Get() : nullptr);
}

void FastTexture2DLoader::OnDestroy() {
    Objects.Unload();
    Behaviour::OnDestroy();
}

} // namespace Vexo
