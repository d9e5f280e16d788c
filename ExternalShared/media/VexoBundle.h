#pragma once

#include "ExternalShared/media/CachedVexoObject.h"
#include "ExternalShared/media/VexoBundleAssetReader.h"
#include "ExternalShared/media/VexoBundleManifest.h"
#include "ExternalShared/media/VexoBundleObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
class AssetPack;
}

namespace Vexo {

// One content bundle: the asset pack <streaming assets>/<Name>_bundle and its manifest, both
// opened on first use and kept. A failed open is logged and remembered with what the file was
// then (missing, or its size and time): a lookup tries again only once that has changed, so a
// bundle that appears later is found and a missing one costs no work each time.
class VexoBundle {
public:
    static constexpr const char* DEFAULT_BUNDLE_NAME = "internal";

    std::string Name;
    int ID = 0;
    int Version = 0;
    bool InBuild = false;

    VexoBundle() = default;
    VexoBundle(std::string name, bool inBuild) : Name(std::move(name)), InBuild(inBuild) {}

    // The running game's cache of loaded assets of every bundle, by asset key; it ends with the game.
    static std::unordered_map<std::string, std::shared_ptr<CachedVexoObject>>& Objects();

    // Lets go of every cached asset that may be let go and that no keeper holds any more
    // (a picture whose images have all gone), so the pictures of a scene left do not stay
    // decoded; a later request reads it again. Answers how many were let go.
    static int ReleaseUnheld();

    std::string FilePath() const;
    std::shared_ptr<Engine::AssetPack> Bundle();
    std::shared_ptr<VexoBundleManifest> Manifest();
    // None for an empty GUID; for an unknown one, or a bundle that cannot be opened, none with
    // "Key not found: <GUID> fileid: <file id>" in the error log (once per reference while the
    // bundle's file stays as it was).
    std::shared_ptr<VexoBundleManifestEntry> GetManifestEntry(const VexoBundleObject& object);
    // The stored bytes of the reference's asset, valid for the life of the process; none for
    // an invalid reference or an entry whose asset is missing from the pack.
    std::optional<std::span<const std::uint8_t>> AssetBytes(const VexoBundleObject& object);

    // The asset as a T, loaded once and cached under the reference's key. None for an invalid
    // reference, bytes that do not make a T, a key cached as another type (logged), and a key
    // whose asynchronous load has not finished.
    template <class T>
    std::shared_ptr<T> LoadAsset(const VexoBundleObject& object);

    // Loads the asset as a T asynchronously, once per key however many callers ask: the caller
    // is told exactly once, on a later frame while the load runs, or during this call when the
    // asset is already there. An invalid reference, a key cached as another type, and a load
    // that fails or that this build cannot make all answer none.
    template <class T> void LoadAssetAsync(const VexoBundleObject& object, CachedVexoObject::Caller caller);

private:
    using ReadFunction = CachedVexoObject::ReadFunction;
    using ReleaseFunction = CachedVexoObject::ReleaseFunction;
    std::shared_ptr<void> LoadAsset(const VexoBundleObject& object, std::type_index type, const ReadFunction& read);
    void LoadAssetAsync(const VexoBundleObject& object, CachedVexoObject::Caller caller, std::type_index type,
                        ReadFunction read, ReleaseFunction release);
    // Reads a released asset again from the bundle's bytes; false when they no longer make one.
    bool ReadAgain(const VexoBundleObject& object, CachedVexoObject& record, const ReadFunction& read);
    template <class T> static ReleaseFunction ReleaseOf();
    // Drops a cached asset whose owner has ended, so it is loaded again.
    template <class T> static void ForgetDead(const VexoBundleObject& object);

    // What the bundle's file was at the last failed open.
    struct FileState {
        bool exists = false;
        long long size = 0;
        long long modified = 0;
        long long modifiedNanos = 0;
        bool operator==(const FileState&) const = default;
    };
    static FileState FileStateOf(const std::string& path);

    std::shared_ptr<Engine::AssetPack> pack_;
    // Made once per name: a lookup of a missing bundle builds no path.
    std::string path_;
    std::string pathName_;
    std::optional<FileState> failedOpen_;
    // The references already reported while the bundle stays unopened: each is written to the
    // log once, not at every lookup.
    std::vector<std::pair<std::string, int>> reportedMisses_;
    std::shared_ptr<VexoBundleManifest> manifest_;
    std::string lastError_;
};

template <class T> void VexoBundle::ForgetDead(const VexoBundleObject& object) {
    // Assets owned by something that can end (textures go with their host) are loaded again
    // once their owner has gone; a record still being loaded or told is left alone.
    if constexpr (requires(const T& asset) { VexoBundleAssetReader<T>::IsAlive(asset); }) {
        auto& objects = Objects();
        const auto found = objects.find(object.Key());
        if (found != objects.end() && !found->second->isLoading && !found->second->IsNotifying()) {
            const std::shared_ptr<T> cached = found->second->template As<T>();
            if (cached && !VexoBundleAssetReader<T>::IsAlive(*cached)) objects.erase(found);
        }
    }
}

template <class T> VexoBundle::ReleaseFunction VexoBundle::ReleaseOf() {
    if constexpr (requires(const T& asset) { VexoBundleAssetReader<T>::Release(asset); }) {
        return [](const std::shared_ptr<void>& object) {
            if (object) VexoBundleAssetReader<T>::Release(*std::static_pointer_cast<T>(object));
        };
    } else {
        return nullptr;
    }
}

template <class T> std::shared_ptr<T> VexoBundle::LoadAsset(const VexoBundleObject& object) {
    ForgetDead<T>(object);
    return std::static_pointer_cast<T>(
        LoadAsset(object, typeid(T), [](const VexoBundleManifestEntry& entry, std::span<const std::uint8_t> bytes) {
            return std::static_pointer_cast<void>(VexoBundleAssetReader<T>::Read(entry, bytes));
        }));
}

template <class T>
void VexoBundle::LoadAssetAsync(const VexoBundleObject& object, CachedVexoObject::Caller caller) {
    ForgetDead<T>(object);
    LoadAssetAsync(
        object, std::move(caller), typeid(T),
        [](const VexoBundleManifestEntry& entry, std::span<const std::uint8_t> bytes) {
            return std::static_pointer_cast<void>(VexoBundleAssetReader<T>::Read(entry, bytes));
        },
        ReleaseOf<T>());
}

template <class T>
void VexoBundleObject::LoadAssetAsync(std::shared_ptr<IVexoAsyncRequestFinished> caller) const {
    const std::shared_ptr<VexoBundle> owner = Bundle();
    if (!owner) {
        if (caller) caller->OnVexoAsyncRequestFinished(VexoAsset{});
        return;
    }
    owner->template LoadAssetAsync<T>(*this, std::move(caller));
}

} // namespace Vexo
