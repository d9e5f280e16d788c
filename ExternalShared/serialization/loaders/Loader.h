#pragma once

#include "Engine/reflect/TypeOf.h"
#include "Engine/resources/Resources.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "ExternalShared/serialization/ISerializer.h"
#include "ExternalShared/serialization/loaders/LoaderCore.h"
#include "ExternalShared/serialization/loaders/LoaderSupport.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

// How a Loader reads its asset: through the serializer that T's concrete base names
// (ByteLoader: `LoaderIdentifier`, `LoaderExtension`, `LoaderSerializer()`).
template <class T> struct SerializedAsset {
    static std::string Identifier() { return T::LoaderIdentifier; }
    static std::string Extension() { return T::LoaderExtension; }
    static ISerializer& Serializer() { return T::LoaderSerializer(); }

    // An empty or one-byte file leaves the new object as it was constructed, unless T declares
    // `static constexpr bool EmptyOverrideHoldsNothing = true` (an asset that is never valid
    // empty): then such a file holds no object and is skipped with the others.
    static std::shared_ptr<T> ReadOverride(const std::string& path) {
        const std::vector<std::uint8_t> bytes = Vexo::Helpers::FileHelper::ReadAllBytes(path);
        if constexpr (requires { T::EmptyOverrideHoldsNothing; }) {
            if (T::EmptyOverrideHoldsNothing && bytes.size() < 2) return nullptr;
        }
        return Serializer().template DeserializeObject<T>(ISerializer::Bytes(bytes), std::make_shared<T>());
    }
    static std::shared_ptr<T> ReadResource(const std::string& path, const std::shared_ptr<T>& fresh) {
        const auto bytes = Engine::Resources::LoadBytes(path);
        if (!bytes) return nullptr;
        std::shared_ptr<T> filled =
            Serializer().template DeserializeObject<T>(ISerializer::Bytes(*bytes), fresh);
        return filled ? filled : fresh;
    }
    static void AfterAssign(T& value) { value.OnAfterLoad(); }
};

// A read-only data asset of which the process holds one instance, T itself (the class derives
// from its loader's concrete form: `class ColorDatabase : public ByteLoader<ColorDatabase>`).
// Main thread only.
template <class T>
class Loader : public Vexo::Loaders::DataSingleton, public LoaderCore<T, SerializedAsset<T>> {
    using Core = LoaderCore<T, SerializedAsset<T>>;

public:
    // The next Instance loads again.
    static void RecacheInstance() { Core::AssignInstance(nullptr); }

    // An object that is not a T is a std::bad_cast.
    static void Set(const std::shared_ptr<Loader>& value) {
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(value);
        if (value && !typed) throw std::bad_cast();
        Core::AssignInstance(std::move(typed));
    }

    // Writes the instance as the override file.
    static bool SavePersistentFile() {
        auto& s = Core::Static();
        return s.Serializer->Save(Engine::Reflect::TypeOf<T>(), s.instance, s.SERIALIZED_PERSISTENT_FILENAME);
    }

    virtual bool InBuild() { return true; }
    // Called on every instance that is assigned.
    virtual void OnAfterLoad() {}
};
