#pragma once

#include <string>

namespace Vexo::Helpers {

// The application's folders, named on the engine's paths.
class PathHelper {
public:
    // The persistent data path followed by "/Documents/". Creates the folder (with parents)
    // on every access when it is missing, so a folder deleted while running comes back.
    static std::string Documents();
    static std::string StreamingAssetsFolder();
    static std::string AssetFolder();
    // The parent of the application data folder as a full path with "/" separators and a
    // trailing "/"; computed once.
    static std::string ProjectDir();
    // ProjectDir() + "Library", computed once.
    static std::string LibraryDir();
    // LibraryDir() + "/Vexo", created (with parents) on the first access only.
    static std::string LibraryVexoDir();
};

} // namespace Vexo::Helpers
