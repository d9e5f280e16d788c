#pragma once

#include "ExternalShared/media/VexoBundleManifestSpriteEntry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vexo {

enum class VexoBundleObjectType : int { FastTexture = 0, Audio = 1 };
enum class VexoBundleLoadType : int { Resources = 0, StreamingAssets = 1, Assetbundle = 2, Documents = 3 };
enum class TextureLoadType : int { Texture = 0, Normal = 1 };

// One asset of the content bundle, found by the GUID of its source file and its file id.
class VexoBundleManifestEntry {
public:
    // Kept for the building tools; never stored and never read by a load.
    bool IsReferenced = false;
    std::uint64_t TimeCreated = 0;
    std::string GUID;
    int FileID = 0;
    VexoBundleObjectType ObjectType = VexoBundleObjectType::FastTexture;
    VexoBundleLoadType LoadType = VexoBundleLoadType::Resources;
    Vexo::TextureLoadType TextureLoadType = Vexo::TextureLoadType::Texture;
    // The asset's name inside the bundle.
    std::string Path;
    std::shared_ptr<VexoBundleManifestSpriteEntry> Sprite;
    std::optional<std::vector<std::optional<std::string>>> Labels;

    VexoBundleManifestEntry() = default;
};

} // namespace Vexo
