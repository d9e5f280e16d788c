/*
 * Reads a JSON object of texts on the first lookup and answers later lookups from memory. Get and
 * WithPrefix both go through Values(), which fills the map behind Loaded() when nothing is there
 * yet. SetForTests fills it beforehand, so the file stays unread until ResetForTests empties it.
 */
#include "Engine/platform/DeploymentSettings.h"

#include "Engine/core/Log.h"
#include "Engine/json/JsonValue.h"
#include "Engine/platform/Paths.h"
#include "Engine/platform/SafeFile.h"

#include <cstdlib>
#include <optional>

namespace Engine {

namespace {
// No value means not loaded yet; an empty map means loaded, with nothing in it.
std::optional<std::map<std::string, std::string>>& Loaded() {
    static std::optional<std::map<std::string, std::string>> values;
    return values;
}

const std::map<std::string, std::string>& Values() {
    auto& loaded = Loaded();
    if (loaded) return *loaded;
    // Filled before reading, so a missing or malformed file is neither read nor logged again at
    // each lookup.
    loaded.emplace();
    const std::string path = DeploymentSettings::FilePath();
    const std::optional<std::string> text = SafeFile::Read(path);
    if (!text) {
        Log::Warning("No deployment settings at " + path + "; using built-in defaults");
        return *loaded;
    }
    const std::optional<JsonValue> root = JsonValue::Parse(*text);
    if (!root || !root->IsObject()) {
        Log::Error("The deployment settings at " + path + " are not a JSON object; using built-in defaults");
        return *loaded;
    }
    for (const auto& [key, value] : root->AsObject()) {
        // Numbers, booleans and nested objects are skipped, so Get gives the fallback for their
        // keys.
        if (value.IsString()) (*loaded)[key] = value.AsString();
    }
    return *loaded;
}
} // namespace

std::string DeploymentSettings::FilePath() {
    if (const char* path = std::getenv("QUABB_SETTINGS"); path != nullptr && *path != '\0') return path;
    return Paths::ApplicationDataPath() + "/Settings/deployment.json";
}

std::string DeploymentSettings::Get(std::string_view key, std::string_view fallback) {
    const auto& values = Values();
    const auto it = values.find(std::string(key));
    return it != values.end() ? it->second : std::string(fallback);
}

std::map<std::string, std::string> DeploymentSettings::WithPrefix(std::string_view prefix) {
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : Values()) {
        // A key equal to the prefix is left out, as nothing would remain of it; with "net.",
        // "net.port" becomes "port".
        if (key.size() > prefix.size() && key.starts_with(prefix)) out[key.substr(prefix.size())] = value;
    }
    return out;
}

void DeploymentSettings::SetForTests(std::map<std::string, std::string> values) {
    Loaded() = std::move(values);
}

void DeploymentSettings::ResetForTests() { Loaded().reset(); }

} // namespace Engine
