/*
 * Works out the program's folders afresh at each request: a path set explicitly wins, and
 * otherwise the environment or a default decides. The explicit paths share one process-wide
 * PathState. The streaming folder builds on the application data folder, so moving that one moves
 * both unless streaming has its own path.
 */
#include "Engine/platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace Engine {

namespace {
struct PathState {
    std::optional<std::string> persistent;
    std::optional<std::string> applicationData;
    std::optional<std::string> streamingAssets;
};

PathState& State() {
    static PathState state;
    return state;
}

std::string FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // Building a std::string from getenv's null would be undefined behaviour; as an empty string,
    // an unset variable and an empty one are treated alike.
    return value != nullptr ? std::string(value) : std::string();
}

// The source tree this program was built from, unless the environment names another.
std::string RepositoryRoot() {
    std::string root = FromEnvironment("QUABB_ROOT");
    if (!root.empty()) return Paths::WithoutTrailingSlash(root);
    return Paths::WithoutTrailingSlash(QUABB_SOURCE_ROOT);
}
} // namespace

// Stops at one character, so "/data//" becomes "/data" and "//" becomes "/".
std::string Paths::WithoutTrailingSlash(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

std::string Paths::PersistentDataPath() {
    PathState& state = State();
    if (state.persistent) return *state.persistent;
    std::string dataHome = FromEnvironment("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (!dataHome.empty() && dataHome.front() == '/') return WithoutTrailingSlash(dataHome) + "/quabb";
    std::string home = FromEnvironment("HOME");
    // Without HOME the system's temporary folder takes its place, giving for example
    // "/tmp/.local/share/quabb".
    if (home.empty()) home = std::filesystem::temp_directory_path().string();
    return WithoutTrailingSlash(home) + "/.local/share/quabb";
}

void Paths::SetPersistentDataPath(std::string_view path) { State().persistent = WithoutTrailingSlash(path); }

std::string Paths::ApplicationDataPath() {
    PathState& state = State();
    return state.applicationData ? *state.applicationData : RepositoryRoot() + "/Assets";
}

void Paths::SetApplicationDataPath(std::string_view path) { State().applicationData = WithoutTrailingSlash(path); }

std::string Paths::StreamingAssetsPath() {
    PathState& state = State();
    return state.streamingAssets ? *state.streamingAssets : ApplicationDataPath() + "/StreamingAssets";
}

void Paths::SetStreamingAssetsPath(std::string_view path) { State().streamingAssets = WithoutTrailingSlash(path); }

void Paths::ResetForTests() { State() = PathState{}; }

} // namespace Engine
