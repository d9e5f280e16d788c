#pragma once

// The check shared by the bundle's fuzz target and the normal tests that replay its corpus: any
// bytes taken as a pack either fail to open or open with every asset inside them, and any
// manifest in them either raises a format error or gives entries whose lookups and bytes stay
// in bounds.
#include "Engine/resources/AssetPack.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/media/VexoBundleManifest.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/ByteSerializerErrors.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace BundleFuzz {

inline void Run(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto pack = Engine::AssetPack::FromBytes(std::vector<std::uint8_t>(data, data + size), error);
    if (!pack) {
        if (error.empty()) std::abort();
        return;
    }
    for (const auto& entry : pack->Entries()) {
        if (static_cast<std::uint64_t>(entry.offset) + entry.length > size) std::abort();
        if (pack->Find(entry.name).size() != entry.length) std::abort();
    }
    if (!pack->HasMainAsset()) return;
    Vexo::RegisterFrameworkFolders();
    std::shared_ptr<Vexo::VexoBundleManifest> manifest;
    try {
        manifest = ByteSerializer::Deserialize<Vexo::VexoBundleManifest>(pack->MainAsset());
    } catch (const std::exception&) {
        return; // refused with an error: what the bundle logs
    }
    if (!manifest) return;
    manifest->FillDictionary();
    for (const auto& entry : manifest->Entries) {
        if (!entry) std::abort();
        if (!manifest->Find(entry->GUID, entry->FileID)) std::abort();
        (void)pack->Find(entry->Path);
        if (entry->Sprite && entry->Sprite->vertices) {
            for (const auto& v : *entry->Sprite->vertices) {
                if (v.z != 0.0f) std::abort();
            }
        }
    }
}

} // namespace BundleFuzz
