#pragma once

#include "Engine/reflect/TypeOf.h"
#include "ExternalShared/serialization/ISerializer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class Host;
}

// The application's persistent objects: at most one per type, each in its own file directly in
// the documents folder, named after the type's full name. An object is loaded on its first
// request (or made when nothing can be loaded) and held from then on; it is written when its
// owner saves it, when the application is paused and between scenes.
//
// The format is chosen once per type: the binary record format for types registered there,
// the engine's field-name JSON for types marked ITarvoJsonSerializable, the JSON mapper for
// the rest. A load that fails hands out a new object and says why in the log: a file that does
// not parse, is empty or holds no object is first kept aside as "<file>.corrupt" (then ".corrupt.1",
// ".corrupt.2": no copy is replaced); a file that could not be read stays where it is, and the
// first save of the type keeps it as "<file>.unread" before writing. Writes are crash-safe, so
// a failed save leaves the previous file as it was; the temporary files of saves cut off by the
// end of the process are removed when the storage starts (Init, or its first load or save).
//
// Main thread only.
class StorageManager {
public:
    using TypeInfo = Engine::Reflect::TypeInfo;
    using Object = std::shared_ptr<void>;

    // Start-up entry: the save between scene loads goes through SaveAll, and the storage
    // subscribes to the application-pause event once (a pause saves everything, a resume
    // does nothing).
    static void Init();
    // Registers Init to run after the first scene has loaded.
    static void AddStartupMethods(Engine::Host& host);
    static void OnApplicationPause(bool paused);

    template <class T> static std::shared_ptr<T> Data() {
        return std::static_pointer_cast<T>(Data(Engine::Reflect::TypeOf<T>()));
    }
    // The held object, loaded (and held) on the first request.
    static Object Data(const TypeInfo& type);

    template <class T> static void Set(std::shared_ptr<T> value, bool forceSave) {
        Set(Engine::Reflect::TypeOf<T>(), std::static_pointer_cast<void>(std::move(value)), forceSave);
    }
    // Replaces (old: OnInvalidate; new: OnLoaded, OnReBuild) or adds the held object.
    static void Set(const TypeInfo& type, Object value, bool forceSave);

    // Stamps, loads the object when it is not held yet, then writes it.
    template <class T> static bool Save(bool cloud = false) {
        Stamp();
        Data<T>();
        return Save(Engine::Reflect::TypeOf<T>(), cloud);
    }
    // Writes the held object; a type that is not held is std::out_of_range. False, with the
    // reason in the log, when nothing was written. `cloud` has no effect here.
    static bool Save(const TypeInfo& type, bool cloud);
    // Writes every held object, each even after another failed or threw; true when all were
    // written (and at once when nothing is held).
    static bool SaveAll();

    template <class T> static void Clear() { Clear(Engine::Reflect::TypeOf<T>()); }
    // Writes the format's empty form into the type's file (removed when that form has no
    // bytes, since an empty file reads as a damaged one) and stops holding the type.
    static void Clear(const TypeInfo& type);
    // Lets go of every held object (OnInvalidate); files stay.
    static void ClearAll();

    template <class T> static bool HasLocalSave() { return HasLocalSave(Engine::Reflect::TypeOf<T>()); }
    static bool HasLocalSave(const TypeInfo& type);
    static bool IsHeld(const TypeInfo& type);

    static ISerializer& GetSerializerForType(const TypeInfo& type);
    // The candidate with that version, else the JSON mapper's serializer.
    static ISerializer& GetSerializerFromVersion(std::uint8_t version);
    static const std::array<ISerializer*, 3>& Serializers();
    static const std::string& GetFileName(const TypeInfo& type);
    static const std::string& GetFileName(const std::string& typeName);

    // Loads or makes the type's object and runs the rebuild hooks; does not hold it. A type
    // that can be constructed never comes back as none.
    static Object Load(const TypeInfo& type);
    // A new object (none when the type cannot be constructed), then OnCreateNew.
    static Object NewClass(const TypeInfo& type);
    static void Rebuild(const TypeInfo& type, const Object& object);
    static void UpgradeClass(const TypeInfo& type, const Object& object);

    // The stamp of the latest save or set: UTC "yyyyMMddHHmmss"; none before the first.
    static const std::optional<std::string>& SaveTimeStamp();
    static std::string GetReadableTimeStamp();
    static std::string GetTimeStamp();

private:
    static void Stamp();
};
