#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Engine {

// The values that differ per deployment (back-end address and credentials, store and service
// ids, tracking ids), all in one settings file: a JSON object of texts. The file in the
// repository holds placeholders; a deployment puts its own file in place or points
// QUABB_SETTINGS at one. Values are never logged.
class DeploymentSettings {
public:
    // <application data>/Settings/deployment.json unless QUABB_SETTINGS names a file.
    static std::string FilePath();
    // The value, or `fallback` when the file or the key is missing.
    static std::string Get(std::string_view key, std::string_view fallback = {});
    // Every value under "<prefix>" with the prefix taken off (for "backend.network.").
    static std::map<std::string, std::string> WithPrefix(std::string_view prefix);
    // Replaces what was read, for tests; the file is read again after ResetForTests.
    static void SetForTests(std::map<std::string, std::string> values);
    // Process-wide, as one file names the deployment for every game.
    static void ResetForTests();
};

} // namespace Engine
