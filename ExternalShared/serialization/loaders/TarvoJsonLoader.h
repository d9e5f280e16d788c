#pragma once

#include "Engine/json/EngineJson.h"
#include "Engine/resources/Resources.h"
#include "ExternalShared/runtime/behaviours/BasicSingleton.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "ExternalShared/serialization/loaders/LoaderCore.h"
#include "ExternalShared/serialization/loaders/LoaderSupport.h"
#include "ExternalShared/serialization/storage/StorageHooks.h"
#include "ExternalShared/serialization/storage/TarvoJsonSerializer.h"

#include <memory>
#include <string>

// How a TarvoJsonLoader reads its asset: the engine's field-name JSON, parsed into a new T.
template <class T> struct EngineJsonAsset {
    // The binary loader's identifier: the resource is "Generated/<name>_bs".
    static std::string Identifier() { return "_bs"; }
    static std::string Extension() { return ".txt"; }
    // Kept for callers that save the asset; loading parses directly.
    static ISerializer& Serializer() { return BasicSingleton<TarvoJsonSerializer>::Instance(); }

    static std::shared_ptr<T> Parse(const std::string& text) {
        auto value = std::make_shared<T>();
        Engine::EngineJson::FromJsonInto(text, *value);
        return value;
    }
    static std::shared_ptr<T> ReadOverride(const std::string& path) {
        return Parse(Vexo::Helpers::FileHelper::ReadAllText(path));
    }
    static std::shared_ptr<T> ReadResource(const std::string& path, const std::shared_ptr<T>& /*fresh*/) {
        const auto text = Engine::Resources::LoadText(path);
        return text ? Parse(*text) : nullptr;
    }
    // This loader has no after-load hook.
    static void AfterAssign(T& /*value*/) {}
};

// A data singleton in the engine's field-name JSON: resource "Generated/<name>_bs", override
// "<name>_bs.txt" in the documents folder. Main thread only.
template <class T>
class TarvoJsonLoader : public Vexo::Loaders::DataSingleton,
                        public ITarvoJsonSerializable,
                        public LoaderCore<T, EngineJsonAsset<T>> {
public:
    virtual bool InBuild() { return true; }
};
