#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/media/VexoBundleAssetReader.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Vexo {

// Bundle pictures as textures of the current host, decoded from their PNG bytes when loaded.
// Bytes that do not decode give none (the reason is logged). A texture goes with the host
// that made it, so a cached texture of an ended host is loaded again. One that only atlases
// asked for is released once they have copied it, and decoded again when asked for anew.
template <>
struct VexoBundleAssetReader<Engine::Ref<Engine::Texture>> {
    static std::shared_ptr<Engine::Ref<Engine::Texture>> Read(const VexoBundleManifestEntry& entry,
                                                              std::span<const std::uint8_t> bytes);
    static bool IsAlive(const Engine::Ref<Engine::Texture>& texture) { return static_cast<bool>(texture); }
    static void Release(const Engine::Ref<Engine::Texture>& texture);
};

} // namespace Vexo
