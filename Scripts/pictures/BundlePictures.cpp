/*
 * Looks pictures up in asset bundle 0 by an id derived from their path, and hands them out as
 * textures, encoded bytes or sprites. Sprite and Available both end in Slice, which joins the
 * texture with the pivot and pixels per unit from the bundle's manifest and keeps the result in
 * one shared map. A failed lookup gives null or nullopt and is not stored, so a later call tries
 * again.
 */
#include "Scripts/pictures/BundlePictures.h"

#include "Engine/objects/Ref.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/media/AssetBundles.h"
#include "ExternalShared/media/BundleGuid.h"
#include "ExternalShared/media/VexoBundle.h"
#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/media/VexoBundleTextures.h"

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace Quabb {

namespace {

Vexo::VexoBundleObject Reference(std::string_view path) {
    return Vexo::VexoBundleObject(Vexo::BundleGuid::FromSourcePath(path));
}

// Sprites keyed by picture and part; a sprite of an ended host is dead and made again.
using PartKey = std::tuple<std::string, int, int, float, float>;
// The key holds the raw arguments, so a whole picture asked for with width -1 and the same picture
// asked for with its real width are two entries.
std::map<PartKey, Engine::Ref<Engine::Sprite>>& Sprites() {
    static std::map<PartKey, Engine::Ref<Engine::Sprite>> sprites;
    return sprites;
}

} // namespace

Engine::Texture* BundlePictures::Texture(std::string_view path) {
    const std::shared_ptr<Vexo::VexoBundle> bundle = Vexo::AssetBundles::GetBundle(0);
    if (!bundle) return nullptr;
    const auto texture = bundle->LoadAsset<Engine::Ref<Engine::Texture>>(Reference(path));
    return texture ? texture->Get() : nullptr;
}

std::optional<std::span<const std::uint8_t>> BundlePictures::EncodedBytes(std::string_view path) {
    const std::shared_ptr<Vexo::VexoBundle> bundle = Vexo::AssetBundles::GetBundle(0);
    if (!bundle) return std::nullopt;
    return bundle->AssetBytes(Reference(path));
}

Engine::Sprite* BundlePictures::Sprite(std::string_view path) { return Slice(path, 0, -1, -1.0f, -1.0f); }

Engine::Sprite* BundlePictures::Slice(std::string_view path, int x, int width, float pivotX, float pivotY) {
    const PartKey key{std::string(path), x, width, pivotX, pivotY};
    auto& sprites = Sprites();
    if (const auto found = sprites.find(key); found != sprites.end()) {
        // An entry whose sprite is dead falls through here and is overwritten at the end, under
        // the same key.
        if (Engine::Sprite* live = found->second.Get()) return live;
    }
    const std::shared_ptr<Vexo::VexoBundle> bundle = Vexo::AssetBundles::GetBundle(0);
    if (!bundle) return nullptr;
    const Vexo::VexoBundleObject reference = Reference(path);
    const std::shared_ptr<Vexo::VexoBundleManifestEntry> entry = bundle->GetManifestEntry(reference);
    Engine::Texture* texture = Texture(path);
    // Pivot and scale come from the manifest entry, so a picture without sprite data there gives
    // no sprite even if its texture loads.
    if (!entry || !entry->Sprite || texture == nullptr) return nullptr;
    const Vexo::VexoBundleManifestSpriteEntry& geometry = *entry->Sprite;
    const int fullWidth = texture->Width();
    const int fullHeight = texture->Height();
    const int partWidth = width < 0 ? fullWidth : width;
    // A negative width means the full width and so fits only at x 0: in a picture 128 wide, x 64
    // with width 64 ends at 128 and passes, while x 64 with width -1 would end at 192 and gives
    // null.
    if (x < 0 || partWidth <= 0 || x + partWidth > fullWidth) return nullptr;
    // The manifest's pivot is in pixels and the sprite wants a fraction: 64 in a width of 128
    // becomes 0.5. An argument of zero or more replaces it, a negative one keeps it.
    Engine::Vector2 pivot{geometry.pivot.x / static_cast<float>(fullWidth),
                          geometry.pivot.y / static_cast<float>(fullHeight)};
    if (pivotX >= 0.0f) pivot.x = pivotX;
    if (pivotY >= 0.0f) pivot.y = pivotY;
    const float ppu = geometry.pixelsPerUnit > 0.0f ? geometry.pixelsPerUnit : 100.0f;
    Engine::Sprite* sprite = Engine::Sprite::Create(
        texture, Engine::Rect(static_cast<float>(x), 0.0f, static_cast<float>(partWidth), static_cast<float>(fullHeight)),
        pivot, ppu);
    sprites[key] = sprite;
    return sprite;
}

bool BundlePictures::Available() {
    // Asked before anything is looked up, so a build without the bundle logs no lookup errors.
    const std::shared_ptr<Vexo::VexoBundle> bundle = Vexo::AssetBundles::GetBundle(0);
    // With an error code the check answers false for a missing file instead of throwing.
    std::error_code error;
    if (!bundle || !std::filesystem::is_regular_file(bundle->FilePath(), error)) return false;
    return Sprite("Pictures/Forms/Humanoid.png") != nullptr;
}

} // namespace Quabb
