/*
 * Turns a bundle reference into a picture for the runtime atlas, with its rectangle read from the
 * manifest and its texture from the bundle. For asks the maker held in framework state first, so
 * SetMaker changes what later calls return; an empty maker restores the built-in BundlePicture.
 */
#include "ExternalShared/ui/image/BundlePicture.h"

#include "ExternalShared/media/VexoBundle.h"
#include "ExternalShared/media/VexoBundleManifestEntry.h"
#include "ExternalShared/media/VexoBundleTextures.h"
#include "ExternalShared/media/atlas/AtlasNodeAsyncLoader.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

namespace Vexo::UI {

namespace {
struct MakerState {
    BundlePicture::Maker maker;
    static void ResetForTests();
};
MakerState& State() { return FrameworkStatics::StateOf<MakerState, MakerState>(); }
void MakerState::ResetForTests() { State().maker = nullptr; }
} // namespace

bool BundlePicture::TextureRect(Engine::Rect& out) const {
    const auto manifest = object_.Manifest();
    if (!manifest || !manifest->Sprite) return false;
    out = manifest->Sprite->textureRect;
    return true;
}

// The loader is answered before this returns, exactly once. Without a bundle or a loaded texture
// it gets null, so a failed load still ends the request.
void BundlePicture::LoadTextureAsync(std::shared_ptr<AtlasNodeAsyncLoader> loader) const {
    Engine::Texture* texture = nullptr;
    if (const auto bundle = object_.Bundle()) {
        if (const auto loaded = bundle->LoadAsset<Engine::Ref<Engine::Texture>>(object_)) texture = loaded->Get();
    }
    loader->OnVexoAsyncRequestFinished(texture);
}

AtlasPicture BundlePicture::For(const VexoBundleObject& object) {
    if (const Maker& maker = State().maker) return maker(object);
    return std::make_shared<BundlePicture>(object);
}

void BundlePicture::SetMaker(Maker maker) { State().maker = std::move(maker); }

} // namespace Vexo::UI
