#pragma once

#include "Engine/reflect/TypeOf.h"
#include "Engine/resources/Resources.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "ExternalShared/serialization/ISerializer.h"
#include "ExternalShared/serialization/loaders/IPreloadSingleton.h"
#include "ExternalShared/serialization/loaders/LoaderSupport.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

// A read-only data asset of which the process holds one instance, T itself (the class derives
// from its loader: `class ColorDatabase : public ByteLoader<ColorDatabase>`). The instance is
// read on first use from the documents folder's override file when there is one, else from
// the resource, else it is a new T. An override that cannot be read is logged and skipped; a
// resource that cannot be read reaches the caller, and the next read tries again.
//
// T names its format through its concrete base (ByteLoader): `LoaderIdentifier`, the file
// extension and the serializer. Main thread only.
template <class T> class Loader : public IPreloadSingleton {
public:
    struct Statics : Vexo::Loaders::LoaderPaths {
        ISerializer* Serializer = nullptr;
        std::shared_ptr<T> instance;
        bool initialized = false;
    };

    // The static set-up runs on first use.
    static Statics& Static() {
        Statics& s = Raw();
        if (!s.initialized) {
            s.initialized = true;
            FrameworkStatics::AddReset(&Loader::ResetForTests);
            s.LOADER_IDENTIFIER = T::LoaderIdentifier;
            InitializeStaticVariables();
            s.Serializer = &T::LoaderSerializer();
        }
        return s;
    }

    static std::shared_ptr<T> Instance() {
        Statics& s = Static();
        if (s.instance) return s.instance;
        auto fresh = std::make_shared<T>();
        if (Vexo::Loaders::OverrideExists(s.SERIALIZED_PERSISTENT_FILENAME)) {
            // Read into an object of its own, so a failed read leaves `fresh` untouched.
            if (std::shared_ptr<T> loaded = ReadOverride(s)) {
                AssignInstance(std::move(loaded));
                return s.instance;
            }
        }
        LoadFromResources(std::move(fresh));
        return s.instance;
    }

    static void InitializeStaticVariables() {
        Raw().Build(Vexo::Loaders::SimpleName<T>(), T::LoaderExtension);
    }

    // Fills `fresh` from the resource and makes it the instance; with no resource the instance
    // is `fresh` as constructed.
    static void LoadFromResources(std::shared_ptr<T> fresh) {
        Statics& s = Static();
        const auto bytes = Engine::Resources::LoadBytes(s.SERIALIZED_RESOURCES_FILENAME);
        if (bytes) {
            std::shared_ptr<T> filled =
                s.Serializer->template DeserializeObject<T>(ISerializer::Bytes(*bytes), fresh);
            if (filled) fresh = std::move(filled);
        }
        AssignInstance(std::move(fresh));
        if (bytes) Engine::Resources::Unload(s.SERIALIZED_RESOURCES_FILENAME);
    }

    static void AssignInstance(std::shared_ptr<T> value) {
        Statics& s = Static();
        s.instance = std::move(value);
        if (s.instance) s.instance->OnAfterLoad();
    }

    static void RecacheInstance() { AssignInstance(nullptr); }

    // An object of another type is a std::bad_cast.
    static void Set(const std::shared_ptr<Loader>& value) {
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(value);
        if (value && !typed) throw std::bad_cast();
        AssignInstance(std::move(typed));
    }

    static bool SavePersistentFile() {
        Statics& s = Static();
        return s.Serializer->Save(Engine::Reflect::TypeOf<T>(), s.instance, s.SERIALIZED_PERSISTENT_FILENAME);
    }

    void Preload() override {}
    void AsyncPreload(Callback onfinish) override { Vexo::Loaders::FinishAtOnce(onfinish); }
    std::string Name() override { return Vexo::Loaders::LocalisedText(Vexo::Loaders::LoadingKey); }
    virtual bool InBuild() { return true; }
    virtual void OnAfterLoad() {}

    // Forgets the instance and the paths (they follow the documents folder of the next test).
    static void ResetForTests() { Raw() = Statics{}; }

private:
    static Statics& Raw() {
        static Statics statics;
        return statics;
    }

    static std::shared_ptr<T> ReadOverride(Statics& s) {
        return Vexo::Loaders::TryReadOverride<T>(s.SERIALIZED_PERSISTENT_FILENAME, [&s] {
            const std::vector<std::uint8_t> bytes =
                Vexo::Helpers::FileHelper::ReadAllBytes(s.SERIALIZED_PERSISTENT_FILENAME);
            // An empty or one-byte file leaves the new object as it was constructed.
            return s.Serializer->template DeserializeObject<T>(ISerializer::Bytes(bytes),
                                                               std::make_shared<T>());
        });
    }
};
