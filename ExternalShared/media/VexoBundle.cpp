/*
 * Opens a bundle's pack and manifest on demand and turns the bytes of a referenced asset into a
 * cached object. A load asks the reference for its entry, which leads back here through
 * GetManifestEntry, then takes the bytes from AssetBytes and hands both to the read function of
 * the wanted type. Direct and asynchronous loads share the records in Objects(), so each has to
 * respect the loaded, loading and released state the other left there.
 */
#include "ExternalShared/media/VexoBundle.h"

#include "Engine/core/Log.h"
#include "Engine/platform/Paths.h"
#include "Engine/resources/AssetPack.h"
#include "ExternalShared/media/AssetBundles.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/ByteSerializer.h"

#include <exception>

#include <sys/stat.h>

namespace Vexo {

std::unordered_map<std::string, std::shared_ptr<CachedVexoObject>>& VexoBundle::Objects() {
    return FrameworkStatics::StateOf<VexoBundle,
                                     std::unordered_map<std::string, std::shared_ptr<CachedVexoObject>>>();
}

// Records are asked in place and none is erased, so the map does not change while it is walked and
// a later request still finds the record with its type.
int VexoBundle::ReleaseUnheld() {
    int count = 0;
    for (const auto& entry : Objects())
        if (entry.second->ReleaseIfUnheld()) ++count;
    return count;
}

std::string VexoBundle::FilePath() const { return Engine::Paths::StreamingAssetsPath() + "/" + Name + "_bundle"; }

VexoBundle::FileState VexoBundle::FileStateOf(const std::string& path) {
    struct stat info {};
    FileState state;
    // Every stat failure gives the same default state, so a file that stays missing compares equal
    // each time and Bundle() does not try it again.
    if (::stat(path.c_str(), &info) != 0) return state;
    state.exists = true;
    state.size = static_cast<long long>(info.st_size);
    state.modified = static_cast<long long>(info.st_mtim.tv_sec);
    // The nanoseconds tell apart two writes of equal size within the same second.
    state.modifiedNanos = static_cast<long long>(info.st_mtim.tv_nsec);
    return state;
}

std::shared_ptr<Engine::AssetPack> VexoBundle::Bundle() {
    if (pack_) return pack_;
    // Name is public and can change after the first lookup. The remembered failure belongs to the
    // old path, so it goes with it.
    if (path_.empty() || pathName_ != Name) {
        path_ = FilePath();
        pathName_ = Name;
        failedOpen_.reset();
    }
    // Taken before the open: if the file changes while Open runs, the remembered state is the
    // older one and the next call tries again.
    const FileState file = FileStateOf(path_);
    if (failedOpen_ && *failedOpen_ == file) return nullptr;
    // A real attempt starts a new round, so references missed before it are reported once more if
    // it fails too.
    reportedMisses_.clear();
    std::string error;
    pack_ = Engine::AssetPack::Open(path_, error);
    // One line per distinct failure.
    if (!pack_ && error != lastError_) Engine::Log::Error(error);
    // Success clears the text, so the same failure is logged again if it returns after a good
    // open.
    lastError_ = pack_ ? std::string() : error;
    if (pack_) {
        failedOpen_.reset();
    } else {
        failedOpen_ = file;
    }
    return pack_;
}

// A failure here is not remembered as a failed open is: each call tries the manifest again, and
// only the comparison with lastError_ keeps an unchanged message from being logged twice.
std::shared_ptr<VexoBundleManifest> VexoBundle::Manifest() {
    if (manifest_) return manifest_;
    const std::shared_ptr<Engine::AssetPack> pack = Bundle();
    if (!pack) return nullptr;
    if (!pack->HasMainAsset()) {
        const std::string error = "Bundle " + Name + " has no manifest";
        if (error != lastError_) Engine::Log::Error(error);
        lastError_ = error;
        return nullptr;
    }
    try {
        auto manifest = ByteSerializer::Deserialize<VexoBundleManifest>(pack->MainAsset());
        if (!manifest) manifest = std::make_shared<VexoBundleManifest>(); // no fields: no entries
        // The index has to be filled before the manifest is kept, because Find reads the index and
        // not the list. If anything throws up to here, manifest_ stays null.
        manifest->FillDictionary();
        manifest_ = std::move(manifest);
        lastError_.clear();
    } catch (const std::exception& failure) {
        const std::string error = "Bundle " + Name + " manifest is unreadable: " + failure.what();
        if (error != lastError_) Engine::Log::Error(error);
        lastError_ = error;
    }
    return manifest_;
}

std::shared_ptr<VexoBundleManifestEntry> VexoBundle::GetManifestEntry(const VexoBundleObject& object) {
    if (object.GUID().empty()) return nullptr;
    const std::shared_ptr<VexoBundleManifest> manifest = Manifest();
    std::shared_ptr<VexoBundleManifestEntry> entry = manifest ? manifest->Find(object.GUID(), object.FileID()) : nullptr;
    if (entry) return entry;
    // A null pack_ means the bundle did not open, and then each GUID and file id pair is reported
    // once. With the pack open nothing is recorded, and each failed lookup is logged.
    if (!pack_) {
        for (const auto& [guid, fileID] : reportedMisses_)
            if (fileID == object.FileID() && guid == object.GUID()) return nullptr;
        reportedMisses_.emplace_back(object.GUID(), object.FileID());
    }
    Engine::Log::Error("Key not found: " + object.GUID() + " fileid: " + std::to_string(object.FileID()));
    return nullptr;
}

std::optional<std::span<const std::uint8_t>> VexoBundle::AssetBytes(const VexoBundleObject& object) {
    // Asking for the entry comes first because that lookup is what opens the pack. A reference
    // that belongs to another bundle can have an entry while this pack is still closed, hence the
    // second test.
    const std::shared_ptr<VexoBundleManifestEntry> entry = object.Manifest();
    if (!entry || !pack_) return std::nullopt;
    if (!pack_->Contains(entry->Path)) {
        Engine::Log::Error("Bundle " + Name + " has no asset \"" + entry->Path + "\" for " + object.Key());
        return std::nullopt;
    }
    return pack_->Find(entry->Path);
}

std::shared_ptr<void> VexoBundle::LoadAsset(const VexoBundleObject& object, std::type_index type,
                                            const ReadFunction& read) {
    if (object.GUID().empty() || !object.Manifest()) return nullptr;
    auto& objects = Objects();
    auto found = objects.find(object.Key());
    // The record is cached before the read. If the read fails, the empty record stays and later
    // direct loads answer none without reading again; an asynchronous load finds it neither loaded
    // nor loading and starts a request.
    if (found == objects.end()) {
        auto record = std::make_shared<CachedVexoObject>();
        found = objects.emplace(object.Key(), record).first;
        if (const auto bytes = AssetBytes(object)) {
            record->Object = read(*object.Manifest(), *bytes);
            if (record->Object) {
                record->ObjectType = type;
                // Marked loaded, so a later asynchronous request gets this object instead of
                // loading a second copy.
                record->isLoaded = true;
            }
        }
    }
    CachedVexoObject& record = *found->second;
    // A direct caller keeps what it gets.
    record.kept = true;
    // A released record still has its type, so only a request for that same type reads it again.
    if (record.released && record.ObjectType == type) ReadAgain(object, record, read);
    // Empty and not released means a failed load or one still running. A released record gets past
    // this only when its type differs, and is then reported below.
    if (!record.Object && !record.released) return nullptr;
    // The public template casts the untyped pointer to T without a check, so this comparison has
    // to come before the return.
    if (record.ObjectType != type) {
        Engine::Log::Error("Bundle asset " + object.Key() + " is cached as another type");
        return nullptr;
    }
    return record.Object;
}

bool VexoBundle::ReadAgain(const VexoBundleObject& object, CachedVexoObject& record,
                           const ReadFunction& read) {
    const auto bytes = AssetBytes(object);
    // Having bytes proves the manifest entry exists, since AssetBytes answers none without it;
    // that makes the dereference valid.
    record.Object = bytes ? read(*object.Manifest(), *bytes) : nullptr;
    // Cleared even when the read fails, so the record then counts as loaded with no object and is
    // not read at every request.
    record.released = false;
    return record.Object != nullptr;
}

void VexoBundle::LoadAssetAsync(const VexoBundleObject& object, CachedVexoObject::Caller caller,
                                std::type_index type, ReadFunction read, ReleaseFunction release) {
    if (object.GUID().empty() || !object.Manifest()) {
        if (caller) caller->OnVexoAsyncRequestFinished(VexoAsset{});
        return;
    }
    auto& objects = Objects();
    auto found = objects.find(object.Key());
    if (found == objects.end())
        found = objects.emplace(object.Key(), std::make_shared<CachedVexoObject>()).first;
    // Held here: a caller told below may reset the cache.
    const std::shared_ptr<CachedVexoObject> record = found->second;
    // A record that was loaded as none has no object to protect, so it passes whatever its type
    // and the caller is told none.
    if (record->isLoaded && (record->Object || record->released) && record->ObjectType != type) {
        Engine::Log::Error("Bundle asset " + object.Key() + " is cached as another type");
        if (caller) caller->OnVexoAsyncRequestFinished(VexoAsset{});
        return;
    }
    // Set only before a load begins; a record already loaded or loading keeps the release function
    // it has, even if that is none.
    if (!record->isLoaded && !record->isLoading) record->release = release;
    // The caller joins the record before either branch below, because the record is what tells its
    // callers. When a request is already running, neither branch is taken and the caller waits for
    // it.
    record->AddCaller(std::move(caller));
    // Let go after an earlier load: read again now, so this caller is told at once as before.
    if (record->isLoaded && record->released && record->ObjectType == type) ReadAgain(object, *record, read);
    if (record->isLoaded) {
        record->Notify(record->Object, record->ObjectType);
    } else if (!record->isLoading) {
        record->StartAsyncRequest(object.Bundle(), object, std::move(read), type);
    }
}

} // namespace Vexo
