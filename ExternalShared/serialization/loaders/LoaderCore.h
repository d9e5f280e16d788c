#pragma once

#include "Engine/resources/Resources.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/ISerializer.h"
#include "ExternalShared/serialization/loaders/LoaderSupport.h"

#include <memory>
#include <string>

// The loading shared by the data singletons that have an override file: the instance is read
// on first use from the documents folder's override when there is one, else from the resource,
// else it is a new T. An override that cannot be read is logged and skipped; a resource that
// cannot be read reaches the caller, and the next read tries again.
//
// Format supplies: Identifier(), Extension(), Serializer(), ReadOverride(path) -> shared_ptr<T>,
// ReadResource(resourcePath, fresh) -> the filled object or `fresh` (none when there is no
// resource), and AfterAssign(T&).
template <class T, class Format> class LoaderCore {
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
            s.LOADER_IDENTIFIER = Format::Identifier();
            InitializeStaticVariables();
            s.Serializer = &Format::Serializer();
        }
        return s;
    }

    static std::shared_ptr<T> Instance() {
        Statics& s = Static();
        if (s.instance) return s.instance;
        const std::string& file = s.SERIALIZED_PERSISTENT_FILENAME;
        if (Vexo::Loaders::OverrideExists(file)) {
            // Read into an object of its own, so a failed read leaves nothing half-filled.
            if (std::shared_ptr<T> loaded =
                    Vexo::Loaders::TryReadOverride<T>(file, [&file] { return Format::ReadOverride(file); })) {
                AssignInstance(std::move(loaded));
                return s.instance;
            }
        }
        LoadFromResources(std::make_shared<T>());
        return s.instance;
    }

    static void InitializeStaticVariables() {
        Raw().Build(Vexo::Loaders::SimpleName<T>(), Format::Extension());
    }

    // Fills `fresh` from the resource and makes it the instance; with no resource the instance
    // is `fresh` as constructed.
    static void LoadFromResources(std::shared_ptr<T> fresh) {
        Statics& s = Static();
        std::shared_ptr<T> filled = Format::ReadResource(s.SERIALIZED_RESOURCES_FILENAME, fresh);
        const bool found = filled != nullptr;
        AssignInstance(found ? std::move(filled) : std::move(fresh));
        if (found) Engine::Resources::Unload(s.SERIALIZED_RESOURCES_FILENAME);
    }

    static void AssignInstance(std::shared_ptr<T> value) {
        Statics& s = Static();
        s.instance = std::move(value);
        if (s.instance) Format::AfterAssign(*s.instance);
    }

private:
    // The game's: the next one reads again, with paths that follow its documents folder.
    static Statics& Raw() { return FrameworkStatics::StateOf<LoaderCore, Statics>(); }
};
