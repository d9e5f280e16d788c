#include "ExternalShared/media/VexoBundleTextures.h"

#include "Engine/core/Log.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/render/ImageCodec.h"

#include <string>

namespace Vexo {

std::shared_ptr<Engine::Ref<Engine::Texture>> VexoBundleAssetReader<Engine::Ref<Engine::Texture>>::Read(
    const VexoBundleManifestEntry& entry, std::span<const std::uint8_t> bytes) {
    Engine::DecodedTexels image;
    std::string error;
    // Decoded before a texture exists, so a bad picture leaves nothing behind.
    if (!Engine::DecodeTexels(bytes, image, error)) {
        Engine::Log::Error("Bundle picture " + entry.Path + " does not decode: " + error);
        return nullptr;
    }
    // Made at its least and given the decoded texels, so they are not copied.
    Engine::Texture* texture = Engine::Texture::Create(1, 1, entry.Path);
    if (!texture->TakeTexels(std::move(image))) return nullptr;
    texture->Apply();
    return std::make_shared<Engine::Ref<Engine::Texture>>(texture);
}

void VexoBundleAssetReader<Engine::Ref<Engine::Texture>>::Release(
    const Engine::Ref<Engine::Texture>& texture) {
    // At the end of the frame: a caller told this frame may still hold the picture.
    Engine::Destroy(texture);
}

} // namespace Vexo
