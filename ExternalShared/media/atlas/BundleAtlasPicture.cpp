/*
 * Lets the atlas pack content-bundle pictures: it wraps a bundle reference, reads the sprite
 * rectangle from its manifest entry and passes the loaded texture on to the node's loader.
 */
#include "ExternalShared/media/atlas/BundleAtlasPicture.h"

#include "ExternalShared/media/VexoBundle.h"
#include "ExternalShared/media/VexoBundleObjectHelper.h"
#include "ExternalShared/media/VexoBundleTextures.h"
#include "ExternalShared/media/atlas/AtlasNodeAsyncLoader.h"

namespace Vexo {
namespace {

// Hands the bundle's answer to the atlas node's loader.
class LoaderAnswer : public IVexoAsyncRequestFinished {
public:
    explicit LoaderAnswer(std::shared_ptr<AtlasNodeAsyncLoader> loader) : loader_(std::move(loader)) {}
    // A failed load or a texture that is gone becomes null, and the loader is told either way.
    void OnVexoAsyncRequestFinished(const VexoAsset& asset) override {
        const auto texture = asset.As<Engine::Ref<Engine::Texture>>();
        loader_->OnVexoAsyncRequestFinished(texture ? texture->Get() : nullptr);
    }
    // The node copies the picture into the atlas's texture at once.
    bool KeepsAsset() const override { return false; }

private:
    std::shared_ptr<AtlasNodeAsyncLoader> loader_;
};

} // namespace

// The picture holds its own copy of the reference, so object need not outlive the call.
AtlasPicture BundleAtlasPicture::For(const VexoBundleObject* object) {
    if (!VexoBundleObjectHelper::IsValid(object)) return nullptr;
    return std::make_shared<BundleAtlasPicture>(*object);
}

bool BundleAtlasPicture::TextureRect(Engine::Rect& out) const {
    const std::shared_ptr<VexoBundleManifestEntry> entry = object_.Manifest();
    if (!entry || !entry->Sprite) return false;
    out = entry->Sprite->textureRect;
    return true;
}

// The answer shares ownership of the loader, which therefore lives at least as long as the answer
// does.
void BundleAtlasPicture::LoadTextureAsync(std::shared_ptr<AtlasNodeAsyncLoader> loader) const {
    object_.LoadAssetAsync<Engine::Ref<Engine::Texture>>(std::make_shared<LoaderAnswer>(std::move(loader)));
}

} // namespace Vexo
