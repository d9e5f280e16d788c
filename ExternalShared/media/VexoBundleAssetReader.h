#pragma once

#include "ExternalShared/media/VexoBundleManifestEntry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Vexo {

// Turns the bytes of a bundle asset into an object of the type a load asks for. Each asset
// type the bundle can hand out specialises it with
//   static std::shared_ptr<T> Read(const VexoBundleManifestEntry& entry, std::span<const std::uint8_t> bytes);
// returning none when the bytes do not make a T. An asset type whose objects can die with their
// owner also gives `static bool IsAlive(const T&)`, and a dead cached one is loaded again.
// Textures: VexoBundleTextures.h.
template <class T>
struct VexoBundleAssetReader;

// An asset as the bundle stores it: its name and bytes (an encoded picture, a sound file).
struct VexoBundleBytes {
    std::string Name;
    std::vector<std::uint8_t> Bytes;
};

template <>
struct VexoBundleAssetReader<VexoBundleBytes> {
    static std::shared_ptr<VexoBundleBytes> Read(const VexoBundleManifestEntry& entry,
                                                 std::span<const std::uint8_t> bytes) {
        return std::make_shared<VexoBundleBytes>(VexoBundleBytes{entry.Path, {bytes.begin(), bytes.end()}});
    }
};

} // namespace Vexo
