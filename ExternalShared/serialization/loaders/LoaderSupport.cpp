/*
 * Supports the data-singleton loaders with label lookup, override checks, warnings and path
 * building. Labels pass through one process-wide source function that callers can replace and the
 * framework reset empties. A loader builds its paths once per set-up, then tests the override path
 * before trying to read it.
 */
#include "ExternalShared/serialization/loaders/LoaderSupport.h"

#include "Engine/core/Log.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/PathHelper.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace Vexo::Loaders {

namespace {

LocalisedTextSource& Source() {
    static LocalisedTextSource source;
    return source;
}

void ResetSource() { Source() = nullptr; }

} // namespace

std::string LocalisedText(std::string_view key) {
    const LocalisedTextSource& source = Source();
    return source ? source(key) : std::string(key);
}

void SetLocalisedTextSource(LocalisedTextSource source) {
    // The static initialiser runs once, so repeated calls still add a single reset.
    static const bool resetRegistered = (FrameworkStatics::AddReset(&ResetSource), true);
    (void)resetRegistered;
    Source() = std::move(source);
}

void DataSingleton::AsyncPreload(Callback onfinish) {
    // Calling an empty std::function would throw std::bad_function_call instead.
    if (!onfinish) throw Vexo::NullReferenceError();
    onfinish();
}

bool OverrideExists(const std::string& path) {
    // With the error code, a path that cannot be queried gives false instead of throwing, so
    // loading moves on to the resource.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

void ReportUnreadableOverride(const std::string& path, std::string_view reason) {
    Engine::Log::Warning("Data override " + path +
                         " could not be read and is skipped: " + std::string(reason));
}

void LoaderPaths::Build(const std::string& simpleName, std::string_view extension) {
    using Vexo::Helpers::PathHelper;
    // LOADER_IDENTIFIER must be set beforehand. "Foo" with "_bs" and ".bytes" gives "Foo_bs",
    // "Foo_bs.bytes" and "Generated/Foo_bs".
    SERIALIZED_FILE = simpleName + LOADER_IDENTIFIER;
    SERIALIZED_FILENAME_WITHEXTENSION = SERIALIZED_FILE + std::string(extension);
    SERIALIZED_RESOURCES_FILENAME = "Generated/" + SERIALIZED_FILE;
    SERIALIZED_ASSET_FILENAME = "Assets/Resources/Generated/" + SERIALIZED_FILENAME_WITHEXTENSION;
    SERIALIZED_PERSISTENT_FILENAME = PathHelper::Documents() + SERIALIZED_FILENAME_WITHEXTENSION;
    SERIALIZED_PROJECT_FILENAME =
        PathHelper::AssetFolder() + "/Resources/Generated/" + SERIALIZED_FILENAME_WITHEXTENSION;
}

} // namespace Vexo::Loaders
