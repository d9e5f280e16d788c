#pragma once

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Material.h"
#include "ExternalShared/media/IVexoAsyncRequestFinished.h"
#include "ExternalShared/media/VexoBundleObject.h"

#include <string>

namespace Vexo {

// Puts a bundle picture on a material: asked for when enabled, set under the material's
// texture property `TextureProperties` when it arrives (none clears it).
class FastTexture2DLoader : public Engine::Behaviour {
public:
    VexoBundleObject Objects;
    Engine::Ref<Engine::Material> material;
    std::string TextureProperties = "_MainTex";

    FastTexture2DLoader() = default;
    FastTexture2DLoader(const FastTexture2DLoader&) = default;
    void RemapReferences(const Engine::CloneMap& map) override;

    void OnVexoAsyncRequestFinished(const VexoAsset& asset);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    class Answer;
};

} // namespace Vexo
