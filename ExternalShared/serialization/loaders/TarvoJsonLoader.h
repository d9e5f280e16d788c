#pragma once

#include "Engine/json/EngineJson.h"
#include "Engine/resources/Resources.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/runtime/behaviours/BasicSingleton.h"
#include "ExternalShared/serialization/FileHelper.h"
#include "ExternalShared/serialization/loaders/IPreloadSingleton.h"
#include "ExternalShared/serialization/loaders/LoaderSupport.h"
#include "ExternalShared/serialization/storage/StorageHooks.h"
#include "ExternalShared/serialization/storage/TarvoJsonSerializer.h"

#include <memory>
#include <string>

// A data singleton in the engine's field-name JSON: resource "Generated/<name>_bs", override
// "<name>_bs.txt" in the documents folder (the identifier is the binary loader's). An override
// that cannot be read or parsed is logged and skipped; a resource that does not parse reaches
// the caller, and the next read tries again. Main thread only.
template <class T> class TarvoJsonLoader : public IPreloadSingleton, public ITarvoJsonSerializable {
public:
    struct Statics : Vexo::Loaders::LoaderPaths {
        // Kept for callers that save the asset; loading parses directly.
        ISerializer* Serializer = nullptr;
        std::shared_ptr<T> instance;
        bool initialized = false;
    };

    static Statics& Static() {
        Statics& s = Raw();
        if (!s.initialized) {
            s.initialized = true;
            FrameworkStatics::AddReset(&TarvoJsonLoader::ResetForTests);
            s.LOADER_IDENTIFIER = "_bs";
            InitializeStaticVariables();
            s.Serializer = &BasicSingleton<TarvoJsonSerializer>::Instance();
        }
        return s;
    }

    static std::shared_ptr<T> Instance() {
        Statics& s = Static();
        if (s.instance) return s.instance;
        if (Vexo::Loaders::OverrideExists(s.SERIALIZED_PERSISTENT_FILENAME)) {
            if (std::shared_ptr<T> loaded = ReadOverride(s)) {
                AssignInstance(std::move(loaded));
                return s.instance;
            }
        }
        LoadFromResources(std::make_shared<T>());
        return s.instance;
    }

    static void InitializeStaticVariables() { Raw().Build(Vexo::Loaders::SimpleName<T>(), ".txt"); }

    // The resource parsed into a new T replaces `fresh`; with no resource `fresh` is the instance.
    static void LoadFromResources(std::shared_ptr<T> fresh) {
        Statics& s = Static();
        const auto text = Engine::Resources::LoadText(s.SERIALIZED_RESOURCES_FILENAME);
        if (text) fresh = Parse(*text);
        AssignInstance(std::move(fresh));
        if (text) Engine::Resources::Unload(s.SERIALIZED_RESOURCES_FILENAME);
    }

    // Stores the instance; this loader has no after-load hook.
    static void AssignInstance(std::shared_ptr<T> value) { Static().instance = std::move(value); }

    void Preload() override {}
    void AsyncPreload(Callback onfinish) override { Vexo::Loaders::FinishAtOnce(onfinish); }
    std::string Name() override { return Vexo::Loaders::LocalisedText(Vexo::Loaders::LoadingKey); }
    virtual bool InBuild() { return true; }

    static void ResetForTests() { Raw() = Statics{}; }

private:
    static Statics& Raw() {
        static Statics statics;
        return statics;
    }

    static std::shared_ptr<T> Parse(const std::string& text) {
        auto value = std::make_shared<T>();
        Engine::EngineJson::FromJsonOverwrite(text, *value);
        return value;
    }

    static std::shared_ptr<T> ReadOverride(Statics& s) {
        return Vexo::Loaders::TryReadOverride<T>(s.SERIALIZED_PERSISTENT_FILENAME, [&s] {
            return Parse(Vexo::Helpers::FileHelper::ReadAllText(s.SERIALIZED_PERSISTENT_FILENAME));
        });
    }
};
