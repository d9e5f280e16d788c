/*
 * Builds folder paths as plain strings from the engine's data paths. The project, Library and
 * Library/Vexo folders form a chain, each derived from the one before and kept in a shared cache
 * after its first use, so a later change of the engine's data path does not reach them. The
 * Documents path is rebuilt on each call instead.
 */
#include "ExternalShared/serialization/PathHelper.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include "Engine/platform/Paths.h"
#include "ExternalShared/serialization/DirectoryHelper.h"

#include <filesystem>
#include <optional>

namespace Vexo::Helpers {

namespace {

struct PathCache {
    std::optional<std::string> projectDir;
    std::optional<std::string> libraryDir;
    std::optional<std::string> libraryVexoDir;
};

PathCache& Cache() { return FrameworkStatics::StateOf<PathHelper, PathCache>(); }

} // namespace

std::string PathHelper::Documents() {
    const std::string persistent = Engine::Paths::PersistentDataPath();
    DirectoryHelper::CreateIfNotExists(persistent + "/Documents");
    return persistent + "/Documents/";
}

std::string PathHelper::StreamingAssetsFolder() { return Engine::Paths::StreamingAssetsPath(); }

std::string PathHelper::AssetFolder() { return Engine::Paths::ApplicationDataPath(); }

std::string PathHelper::ProjectDir() {
    PathCache& cache = Cache();
    if (!cache.projectDir) {
        const std::filesystem::path data = std::filesystem::absolute(Engine::Paths::ApplicationDataPath());
        // Normalized before the last part is cut off, so that ".." is resolved and not taken for a
        // folder: "/game/x/../Data" becomes "/game/Data", its parent "/game", and the result
        // "/game/".
        std::string parent = data.lexically_normal().parent_path().string();
        for (char& c : parent) {
            if (c == '\\') c = '/';
        }
        cache.projectDir = parent + "/";
    }
    return *cache.projectDir;
}

std::string PathHelper::LibraryDir() {
    PathCache& cache = Cache();
    if (!cache.libraryDir) cache.libraryDir = ProjectDir() + "Library";
    return *cache.libraryDir;
}

std::string PathHelper::LibraryVexoDir() {
    PathCache& cache = Cache();
    if (!cache.libraryVexoDir) {
        cache.libraryVexoDir = LibraryDir() + "/Vexo";
        DirectoryHelper::CreateIfNotExists(*cache.libraryVexoDir);
    }
    return *cache.libraryVexoDir;
}

} // namespace Vexo::Helpers
