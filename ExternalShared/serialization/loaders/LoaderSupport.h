#pragma once

#include "ExternalShared/serialization/loaders/IPreloadSingleton.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Vexo::Loaders {

// The progress label of every data singleton: the localised text of "loading". The text comes
// from the source the localisation table sets (its Get); without one a key shows as itself.
std::string LocalisedText(std::string_view key);

using LocalisedTextSource = std::function<std::string(std::string_view key)>;
// An empty source goes back to showing keys as themselves; the framework's test reset does too.
void SetLocalisedTextSource(LocalisedTextSource source);

inline constexpr std::string_view LoadingKey = "loading";

// What every data singleton answers to the scene-change driver: its data is loaded on first
// use, so preloading has nothing to wait for.
class DataSingleton : public IPreloadSingleton {
public:
    void Preload() override {}
    // Calls the callback at once; none is a null-reference failure.
    void AsyncPreload(Callback onfinish) override;
    std::string Name() override { return LocalisedText(LoadingKey); }
};

// The simple name of a data class: its declared TypeName constant when it has one, else its
// registered name.
template <class T> std::string SimpleName();

// The override file of a data asset in the documents folder: its text or bytes, or nothing
// when there is no such file. A file that exists but cannot be read is logged and counts as
// missing.
bool OverrideExists(const std::string& path);

// Logs that an override could not be used, so the next source is tried.
void ReportUnreadableOverride(const std::string& path, std::string_view reason);

// The object `read` makes from the override file, or none (logged) when reading or parsing
// fails or gives none.
template <class T, class Read> std::shared_ptr<T> TryReadOverride(const std::string& path, Read read) {
    try {
        std::shared_ptr<T> loaded = read();
        if (loaded) return loaded;
        ReportUnreadableOverride(path, "the file holds no object");
    } catch (const std::exception& e) {
        ReportUnreadableOverride(path, e.what());
    } catch (...) {
        ReportUnreadableOverride(path, "unknown failure");
    }
    return nullptr;
}

// The path strings of a data asset in the resources and the documents folder.
struct LoaderPaths {
    std::string LOADER_IDENTIFIER;
    std::string SERIALIZED_FILE;
    std::string SERIALIZED_FILENAME_WITHEXTENSION;
    std::string SERIALIZED_RESOURCES_FILENAME;
    std::string SERIALIZED_ASSET_FILENAME;
    std::string SERIALIZED_PERSISTENT_FILENAME;
    std::string SERIALIZED_PROJECT_FILENAME;

    // Builds them in declaration order from the simple name, LOADER_IDENTIFIER and the file
    // extension; reading the documents folder creates it when missing.
    void Build(const std::string& simpleName, std::string_view extension);
};

} // namespace Vexo::Loaders

#include "Engine/reflect/TypeOf.h"

template <class T> std::string Vexo::Loaders::SimpleName() {
    if constexpr (requires { T::TypeName; }) {
        return std::string(T::TypeName);
    } else {
        return Engine::Reflect::TypeOf<T>().Name();
    }
}
