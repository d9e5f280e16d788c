#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The program's folders, each without a trailing slash. Tests point them at temporary
// folders; a folder is not created by asking for it.
class Paths {
public:
    // Where saved data lives: $XDG_DATA_HOME/quabb, else ~/.local/share/quabb.
    static std::string PersistentDataPath();
    static void SetPersistentDataPath(std::string_view path);

    // The shipped data folder: <repo>/Assets by default ($QUABB_ROOT/Assets when set).
    static std::string ApplicationDataPath();
    static void SetApplicationDataPath(std::string_view path);

    // Files shipped as they are: <application data>/StreamingAssets by default.
    static std::string StreamingAssetsPath();
    static void SetStreamingAssetsPath(std::string_view path);

    // Restores every default. Process-wide, as the launcher sets the paths before any host.
    static void ResetForTests();

    // The path without trailing slashes ("/" stays "/").
    static std::string WithoutTrailingSlash(std::string_view path);
};

} // namespace Engine
