/*
 * Turns a folder of pictures and sounds into the bytes of one content pack, with a manifest that
 * describes each file. Collect reads the files, Build asks EntryFor for the manifest entry of each
 * one and adds its bytes to the pack, and the serialized manifest goes in last as the main asset.
 * The bundle description supplies the labels, pivot, border and scale for a path. One unusable
 * source stops the whole build: the result is then empty and the error text gives the reason.
 */
#include "tools/bundle/BundleBuilder.h"

#include "Engine/resources/AssetPackWriter.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/media/BundleGuid.h"
#include "ExternalShared/media/VexoBundleObject.h"
#include "ExternalShared/serialization/ByteSerializer.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>

namespace Tools {

namespace {
// Gives the last dot and what follows in lower case, so "Icons/Pause.PNG" counts as ".png"; a path
// without a dot gives an empty string.
std::string Extension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool IsPicture(const std::string& path) { return Extension(path) == ".png"; }
bool IsSound(const std::string& path) { return Extension(path) == ".wav" || Extension(path) == ".ogg"; }

// Each byte is widened before the shift, so a high first byte does not run into a sign bit. The
// bytes 0, 0, 1, 0 give 256.
std::uint32_t BigEndian(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}
} // namespace

// Reads only the start of the file: 8 bytes of signature, 4 of chunk length, 4 of chunk type, then
// width at 16 and height at 20, which makes 24 bytes the least it can work with. Sides from 1 to
// 16384 are accepted, and on failure width and height keep their old values.
bool PngSize(const std::vector<std::uint8_t>& bytes, int& width, int& height) {
    static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), Signature, 8) != 0) return false;
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
    const std::uint32_t w = BigEndian(bytes.data() + 16);
    const std::uint32_t h = BigEndian(bytes.data() + 20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::vector<BundleBuilder::Source> BundleBuilder::Collect(const std::filesystem::path& folder) {
    std::vector<Source> sources;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        if (!item.is_regular_file()) continue;
        // Relative and with forward slashes, so neither the folder's location nor the platform's
        // separator gets into the stored path or the GUID made from it.
        const std::string path = std::filesystem::relative(item.path(), folder).generic_string();
        if (!IsPicture(path) && !IsSound(path)) continue;
        std::ifstream in(item.path(), std::ios::binary);
        sources.push_back({path, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    // A directory is walked in no fixed order; sorting keeps the order of the entries the same
    // from one build to the next.
    std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
    return sources;
}

std::optional<Vexo::VexoBundleManifestEntry> BundleBuilder::EntryFor(const Source& source, std::string& error) const {
    Vexo::VexoBundleManifestEntry entry;
    entry.TimeCreated = timeCreated;
    entry.GUID = Vexo::BundleGuid::FromSourcePath(source.path);
    // Never 0: a reference read back with file id 0 turns into the default id.
    entry.FileID = Vexo::VexoBundleObject::DefaultFileID;
    entry.LoadType = Vexo::VexoBundleLoadType::Assetbundle;
    entry.Path = source.path;
    const BundleSettings settings = description_.SettingsFor(source.path);
    if (!settings.labels.empty()) entry.Labels.emplace(settings.labels.begin(), settings.labels.end());

    // A sound is complete at this point: it needs no size and carries no sprite.
    if (IsSound(source.path)) {
        entry.ObjectType = Vexo::VexoBundleObjectType::Audio;
        return entry;
    }
    int width = 0;
    int height = 0;
    if (!IsPicture(source.path) || !PngSize(source.bytes, width, height)) {
        error = source.path + " is not a picture or sound the bundle can hold";
        return std::nullopt;
    }
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const Engine::Vector4 b = settings.border;
    // x and z share the width, y and w the height. On a picture 64 pixels wide, 32 and 32 just
    // fit, while 40 and 30 add up to 70 and are refused.
    if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > w || b.y + b.w > h) {
        error = source.path + ": nine-slice border does not fit a " + std::to_string(width) + "x" +
                std::to_string(height) + " picture";
        return std::nullopt;
    }
    entry.ObjectType = Vexo::VexoBundleObjectType::FastTexture;
    auto sprite = std::make_shared<Vexo::VexoBundleManifestSpriteEntry>();
    // Pictures are stored whole (untrimmed), so every stored pixel lies where the rectangle says.
    sprite->rect = {0.0f, 0.0f, w, h};
    sprite->textureRect = {0.0f, 0.0f, w, h};
    // The setting is a fraction of the picture, but the sprite holds pixels: 0.5 of a width of 200
    // is 100.
    sprite->pivot = {settings.pivot.x * w, settings.pivot.y * h};
    sprite->pixelsPerUnit = settings.pixelsPerUnit;
    sprite->meshType = 0;
    sprite->border = b;
    const float ppu = settings.pixelsPerUnit;
    // Turns a pixel position into units measured from the pivot. For a 200 by 100 picture with a
    // centred pivot and 100 pixels per unit, the corners run from (-1, -0.5) to (1, 0.5).
    const auto corner = [&](float x, float y) {
        return Engine::Vector3{(x - sprite->pivot.x) / ppu, (y - sprite->pivot.y) / ppu, 0.0f};
    };
    sprite->vertices = std::vector<Engine::Vector3>{corner(0, 0), corner(0, h), corner(w, h), corner(w, 0)};
    // Two triangles sharing the diagonal from corner 0 to corner 2, both going round in the same
    // direction. The indices depend on the order of the vertices above.
    sprite->triangles = std::vector<int>{0, 1, 2, 2, 3, 0};
    entry.Sprite = std::move(sprite);
    return entry;
}

std::vector<std::uint8_t> BundleBuilder::Build(const std::vector<Source>& sources, std::string& error) const {
    Vexo::VexoBundleManifest manifest;
    Engine::AssetPackWriter pack;
    std::set<std::string> guids;
    for (const Source& source : sources) {
        std::optional<Vexo::VexoBundleManifestEntry> entry = EntryFor(source, error);
        if (!entry) return {};
        // Two entries with one GUID could not be told apart by a reference, so the second stops
        // the build. This also catches a path that is listed twice.
        if (!guids.insert(entry->GUID).second) {
            error = source.path + ": GUID " + entry->GUID + " is taken by another path";
            return {};
        }
        // The manifest's own name is reserved, since the manifest is added under it after the
        // loop.
        if (source.path == ManifestName || !pack.Add(source.path, source.bytes)) {
            error = source.path + ": cannot be added to the pack";
            return {};
        }
        manifest.Entries.push_back(std::make_shared<Vexo::VexoBundleManifestEntry>(std::move(*entry)));
    }
    Vexo::RegisterFrameworkFolders();
    // Serialized only now because it has to contain the entries of all sources.
    const std::vector<std::uint8_t> manifestBytes = ByteSerializer::SerializeReturn(manifest);
    if (!pack.Add(ManifestName, manifestBytes) || !pack.SetMainAsset(ManifestName)) {
        error = "the manifest cannot be added to the pack";
        return {};
    }
    std::vector<std::uint8_t> bytes = pack.Build();
    if (bytes.empty()) error = "the bundle is larger than a pack can hold";
    return bytes;
}

} // namespace Tools
