#include "ExternalShared/serialization/storage/StorageManager.h"

#include "ExternalShared/runtime/FrameworkStatics.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/SafeFile.h"
#include "ExternalShared/runtime/behaviours/BasicSingleton.h"
#include "ExternalShared/runtime/routines/CoroutineHandler.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/DateHelper.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "ExternalShared/serialization/PathHelper.h"
#include "ExternalShared/serialization/storage/JsonSerializer.h"
#include "ExternalShared/serialization/storage/StorageHooks.h"
#include "ExternalShared/serialization/storage/SyncableObject.h"
#include "ExternalShared/serialization/storage/TarvoJsonSerializer.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

using Engine::Reflect::TypeInfo;
using Vexo::Helpers::DateHelper;
using Vexo::Helpers::PathHelper;

namespace {

struct Held {
    const TypeInfo* type;
    StorageManager::Object object;
};

struct State {
    std::optional<std::string> saveTimeStamp;
    // Held objects in the order they were first held; `index` finds a type's slot.
    std::vector<Held> data;
    std::unordered_map<const TypeInfo*, std::size_t> index;
    std::unordered_map<const TypeInfo*, ISerializer*> serializerByType;
    std::unordered_map<std::string, std::string> typeToFileName;
    // Types whose file was there but could not be read: the first save keeps it aside first,
    // so a passing read failure never costs the player the earlier save.
    std::unordered_set<const TypeInfo*> unreadFiles;
    bool started = false;
    int pauseSubscription = 0;
};

// Saved objects belong to a game: every host that ends drops them.
State& S() { return FrameworkStatics::StateOf<StorageManager, State>(); }

Held* Find(const TypeInfo& type) {
    const auto found = S().index.find(&type);
    return found == S().index.end() ? nullptr : &S().data[found->second];
}

// Stores the object in the type's slot, adding one at the end when the type is not held.
void Hold(const TypeInfo& type, StorageManager::Object object) {
    if (Held* held = Find(type)) {
        held->object = std::move(object);
        return;
    }
    S().index[&type] = S().data.size();
    S().data.push_back({&type, std::move(object)});
}

void Remove(const TypeInfo& type) {
    const auto found = S().index.find(&type);
    if (found == S().index.end()) return;
    S().data.erase(S().data.begin() + static_cast<std::ptrdiff_t>(found->second));
    S().index.clear();
    for (std::size_t i = 0; i < S().data.size(); ++i)
        S().index[S().data[i].type] = i;
}

// The object seen through one of its interfaces; nullptr when it has none of them.
template <class I> I* As(const TypeInfo& type, const StorageManager::Object& object) {
    if (!object || type.as_record == nullptr) return nullptr;
    return dynamic_cast<I*>(type.as_record(object.get()));
}

// Moves the file to "<file><suffix>", or to the first of "<file><suffix>.1", ".2", ... that
// is free, so no earlier copy is ever replaced. None when it could not be moved.
std::optional<std::string> KeepAside(const std::string& file, const std::string& suffix) {
    namespace fs = std::filesystem;
    for (int n = 0;; ++n) {
        std::string aside = file + suffix;
        if (n > 0) {
            aside += '.';
            aside += std::to_string(n);
        }
        std::error_code error;
        const fs::file_status status = fs::symlink_status(aside, error);
        if (status.type() != fs::file_type::not_found) {
            if (error) return std::nullopt;
            continue;
        }
        fs::rename(file, aside, error);
        if (error) return std::nullopt;
        return aside;
    }
}

// The storage's file of the type, or none (logged) when the documents folder cannot be had.
std::optional<std::string> FileOf(const TypeInfo& type, const char* doing) {
    try {
        return StorageManager::GetFileName(type);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(doing) + " " + type.FullName() + " failed: " + e.what());
    }
    return std::nullopt;
}

// A file the load could not read is moved aside before anything is written over it; false
// (logged) when that fails, and then nothing may be written.
bool KeepUnreadFileAside(const TypeInfo& type, const std::string& file) {
    if (S().unreadFiles.count(&type) == 0) return true;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        S().unreadFiles.erase(&type);
        return true;
    }
    const std::optional<std::string> aside = KeepAside(file, ".unread");
    if (!aside) {
        Engine::Log::Error(
            "Saving " + type.FullName() + " failed: " + file +
            " could not be used when it was loaded and cannot be kept aside, so it is not replaced");
        return false;
    }
    S().unreadFiles.erase(&type);
    Engine::Log::Warning(file + " could not be used when it was loaded and is kept as " + *aside);
    return true;
}

// Interrupted saves leave their temporary files behind; nothing is being written when the
// storage starts, so every one there is stale.
void RemoveStaleTemporaryFiles() {
    if (S().started) return;
    std::string folder;
    try {
        folder = PathHelper::Documents();
    } catch (const std::exception&) {
        return; // told by the load or save that needs the folder
    }
    S().started = true;
    const int removed = Engine::SafeFile::RemoveTemporaryFiles(folder);
    if (removed > 0)
        Engine::Log::Info("Unfinished save files removed from " + folder + ": " + std::to_string(removed));
}

bool WriteEmptyForm(ISerializer& serializer, const TypeInfo& type, const std::string& file) {
    // The binary format refuses to write none, which would leave the old record in place.
    if (auto* binary = dynamic_cast<ByteSerializer*>(&serializer)) {
        return binary->Save(type, ByteSerializer::Bytes{}, file);
    }
    return serializer.Save(type, nullptr, file);
}

} // namespace

void StorageManager::Init() {
    RemoveStaleTemporaryFiles();
    GameManager::SetStorageSaveAll(&StorageManager::SaveAll);
    if (S().pauseSubscription != 0) return;
    S().pauseSubscription =
        CoroutineHandler::OnApplicationPauseEvent().Add(&StorageManager::OnApplicationPause);
}

void StorageManager::AddStartupMethods(Engine::Host& host) {
    host.AddStartup(Engine::StartupWave::AfterFirstScene, &StorageManager::Init);
}

void StorageManager::OnApplicationPause(bool paused) {
    if (paused) SaveAll();
}

StorageManager::Object StorageManager::Data(const TypeInfo& type) {
    if (Held* held = Find(type)) return held->object;
    Object object = Load(type);
    Hold(type, object);
    return object;
}

void StorageManager::Set(const TypeInfo& type, Object value, bool forceSave) {
    Stamp();
    if (Held* held = Find(type)) {
        // The hook may use the storage, which can move or drop the slot; look it up again.
        const Object old = held->object;
        if (auto* invalidated = As<IOnInvalidate>(type, old)) invalidated->OnInvalidate();
        Hold(type, value);
        if (auto* loaded = As<IOnLoaded>(type, value)) loaded->OnLoaded();
        if (auto* rebuilt = As<IOnReBuild>(type, value)) rebuilt->OnReBuild();
    } else {
        Hold(type, std::move(value));
    }
    if (forceSave) Save(type, false);
}

bool StorageManager::Save(const TypeInfo& type, bool /*cloud*/) {
    Held* held = Find(type);
    if (held == nullptr)
        throw std::out_of_range("The type " + type.FullName() + " is not held by the storage");
    const Object object = held->object;
    if (auto* syncable = As<ISyncableObject>(type, object))
        syncable->SetTimeStamp(S().saveTimeStamp.value_or(""));
    if (auto* saving = As<IOnSave>(type, object)) saving->OnSave();
    ISerializer& serializer = GetSerializerForType(type);
    RemoveStaleTemporaryFiles();
    const std::optional<std::string> file = FileOf(type, "Saving");
    if (!file || !KeepUnreadFileAside(type, *file)) return false;
    if (!object) return WriteEmptyForm(serializer, type, *file);
    return serializer.Save(type, object, *file);
}

bool StorageManager::SaveAll() {
    if (S().data.empty()) return true;
    Stamp();
    std::vector<const TypeInfo*> types;
    types.reserve(S().data.size());
    for (const Held& held : S().data)
        types.push_back(held.type);
    bool all = true;
    for (const TypeInfo* type : types) {
        try {
            if (Find(*type) == nullptr) continue; // a hook let go of it
            all = Save(*type, false) && all;
        } catch (const std::exception& e) {
            Engine::Log::Exception("Saving " + type->FullName() + " failed: " + e.what());
            all = false;
        } catch (...) {
            Engine::Log::Exception("Saving " + type->FullName() + " failed");
            all = false;
        }
    }
    return all;
}

void StorageManager::Clear(const TypeInfo& type) {
    Set(type, nullptr, true);
    Remove(type);
    // An empty file reads as a damaged save, so a format whose empty form has no bytes leaves
    // no file: the next load makes a new object all the same.
    std::error_code error;
    const std::string& file = GetFileName(type);
    if (std::filesystem::is_regular_file(file, error) && std::filesystem::file_size(file, error) == 0 &&
        !error)
        std::filesystem::remove(file, error);
}

void StorageManager::ClearAll() {
    // A copy: a hook that uses the storage must not change the list being walked.
    const std::vector<Held> held = S().data;
    for (const Held& entry : held) {
        if (auto* invalidated = As<IOnInvalidate>(*entry.type, entry.object)) invalidated->OnInvalidate();
    }
    S().data.clear();
    S().index.clear();
}

bool StorageManager::HasLocalSave(const TypeInfo& type) {
    std::error_code error;
    return std::filesystem::is_regular_file(GetFileName(type), error);
}

bool StorageManager::IsHeld(const TypeInfo& type) { return Find(type) != nullptr; }

const std::array<ISerializer*, 3>& StorageManager::Serializers() {
    static const std::array<ISerializer*, 3> serializers = {
        &BasicSingleton<ByteSerializer>::Instance(),
        &BasicSingleton<TarvoJsonSerializer>::Instance(),
        &BasicSingleton<JsonSerializer>::Instance(),
    };
    return serializers;
}

ISerializer& StorageManager::GetSerializerForType(const TypeInfo& type) {
    ISerializer*& cached = S().serializerByType[&type];
    if (cached == nullptr) {
        for (ISerializer* candidate : Serializers()) {
            if (candidate->IsSerializable(type)) {
                cached = candidate;
                break;
            }
        }
    }
    return *cached;
}

ISerializer& StorageManager::GetSerializerFromVersion(std::uint8_t version) {
    for (ISerializer* candidate : Serializers()) {
        if (candidate->VersionNumber() == version) return *candidate;
    }
    return *Serializers()[2];
}

const std::string& StorageManager::GetFileName(const TypeInfo& type) { return GetFileName(type.FullName()); }

const std::string& StorageManager::GetFileName(const std::string& typeName) {
    std::string& cached = S().typeToFileName[typeName];
    if (cached.empty()) cached = PathHelper::Documents() + typeName;
    return cached;
}

StorageManager::Object StorageManager::Load(const TypeInfo& type) {
    ISerializer& serializer = GetSerializerForType(type);
    RemoveStaleTemporaryFiles();
    Object object;
    if (const std::optional<std::string> file = FileOf(type, "Loading")) {
        LoadResult result;
        try {
            result = serializer.LoadFromFile(type, object, *file);
        } catch (const std::exception& e) {
            result = {LoadOutcome::ReadFailed, *file + " could not be read: " + e.what()};
        } catch (...) {
            result = {LoadOutcome::ReadFailed, *file + " could not be read"};
        }
        if (result.outcome != LoadOutcome::Loaded) object = nullptr;
        if (result.outcome == LoadOutcome::Corrupt) {
            // Renamed rather than lost when the new object is saved over it.
            const std::optional<std::string> aside = KeepAside(*file, ".corrupt");
            Engine::Log::Warning(result.reason +
                                 (aside ? "; kept as " + *aside : "; it could not be kept aside") +
                                 " and a new " + type.FullName() + " is used");
            if (!aside) S().unreadFiles.insert(&type);
        } else if (result.outcome == LoadOutcome::ReadFailed) {
            Engine::Log::Error(result.reason + "; the file is left as it is and a new " + type.FullName() +
                               " is used");
            S().unreadFiles.insert(&type);
        }
    }
    if (!object && type.create != nullptr) object = NewClass(type);
    Rebuild(type, object);
    return object;
}

StorageManager::Object StorageManager::NewClass(const TypeInfo& type) {
    if (type.create == nullptr) return nullptr;
    Object object = type.create();
    if (auto* created = As<IOnCreateNew>(type, object)) created->OnCreateNew();
    return object;
}

void StorageManager::Rebuild(const TypeInfo& type, const Object& object) {
    if (auto* rebuilt = As<IOnReBuild>(type, object)) rebuilt->OnReBuild();
    UpgradeClass(type, object);
}

void StorageManager::UpgradeClass(const TypeInfo& type, const Object& object) {
    if (!object || type.as_record == nullptr) return;
    if (auto* syncable = dynamic_cast<SyncableObject*>(type.as_record(object.get()))) syncable->OnUpgrade();
}

const std::optional<std::string>& StorageManager::SaveTimeStamp() { return S().saveTimeStamp; }

std::string StorageManager::GetReadableTimeStamp() { return DateHelper::GetTimeStamp(); }

std::string StorageManager::GetTimeStamp() { return DateHelper::GetRealTime(); }

void StorageManager::Stamp() { S().saveTimeStamp = DateHelper::GetTimeStamp(); }
