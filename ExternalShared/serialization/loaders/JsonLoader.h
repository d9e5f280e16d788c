#pragma once

#include "Engine/resources/Resources.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/PathHelper.h"
#include "ExternalShared/serialization/json/JSONExtension.h"
#include "ExternalShared/serialization/loaders/LoaderSupport.h"

#include <memory>
#include <string>

// A data singleton in the framework's JSON mapper format, read from the resource "<name>_json"
// at the root of the resources; the documents folder is never consulted. Text that does not
// map raises the mapper's JsonException to the caller. Main thread only.
template <class T> class JsonLoader : public Vexo::Loaders::DataSingleton {
public:
    static constexpr const char* EDITOR_PATH = "Assets/Data/";
    static constexpr const char* RESOURCES_PATH = "Assets/Resources/";

    struct Statics {
        std::string SERIALIZED_FILE;
        std::string SERIALIZED_FILENAME_WITHEXTENSION;
        std::string SERIALIZED_ASSET_FILENAME;
        std::string SERIALIZED_PERSISTENT_FILENAME; // built for the editor tools, never read
        std::shared_ptr<T> instance;
        bool initialized = false;
    };

    static Statics& Static() {
        Statics& s = Raw();
        if (!s.initialized) {
            s.initialized = true;
            s.SERIALIZED_FILE = Vexo::Loaders::SimpleName<T>() + "_json";
            s.SERIALIZED_FILENAME_WITHEXTENSION = s.SERIALIZED_FILE + ".txt";
            s.SERIALIZED_ASSET_FILENAME = std::string(RESOURCES_PATH) + s.SERIALIZED_FILENAME_WITHEXTENSION;
            s.SERIALIZED_PERSISTENT_FILENAME =
                Vexo::Helpers::PathHelper::Documents() + s.SERIALIZED_FILENAME_WITHEXTENSION;
        }
        return s;
    }

    static std::shared_ptr<T> Instance() {
        Statics& s = Static();
        if (!s.instance) LoadFromResources();
        return s.instance;
    }

    static void RecacheInstance() { Static().instance = nullptr; }

    static void LoadFromResources() {
        Statics& s = Static();
        const auto text = Engine::Resources::LoadText(s.SERIALIZED_FILE);
        if (!text) {
            s.instance = std::make_shared<T>();
            return;
        }
        std::shared_ptr<T> loaded = Vexo::Extensions::JSONExtension::FromJsonString<T>(*text);
        // A resource that maps to none ("null") gives the default object, not a missing one.
        s.instance = loaded ? std::move(loaded) : std::make_shared<T>();
        Engine::Resources::Unload(s.SERIALIZED_FILE);
    }

private:
    // The game's: the next one reads again, with paths that follow its documents folder.
    static Statics& Raw() { return FrameworkStatics::StateOf<JsonLoader, Statics>(); }
};
