#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Stored preferences: text values by key, kept in "preferences.json" under the persistent
// data path and written crash-safe at every change.
class Preferences {
public:
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static std::optional<std::string> Find(std::string_view key);
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    static std::string FilePath();
    // Process-wide, as the store is the device's, named before any host.
    static void ResetForTests();
};

// The protected store for secrets (session secrets, tokens): its own file, "secrets.json",
// that only the owner may read or write (mode 0600; a folder it has to create is made 0700).
// Values never reach the log.
class ProtectedStore {
public:
    static std::optional<std::string> Find(std::string_view key);
    static bool Set(std::string_view key, std::string_view value);
    static bool Delete(std::string_view key);
    static bool HasKey(std::string_view key);
    static std::string FilePath();
    // Process-wide, as the store is the device's, named before any host.
    static void ResetForTests();
};

} // namespace Engine
