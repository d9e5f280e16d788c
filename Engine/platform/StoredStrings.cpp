/*
 * Keeps a string map in memory in step with one JSON file. Get, Set, Delete, Has and DeleteAll
 * each run Load first, and changes go through Write, which stores the whole map again. Load reads
 * once per path, so later calls cost only a path comparison until Forget or a moved data path
 * makes it read again.
 */
#include "Engine/platform/StoredStrings.h"

#include "Engine/core/Log.h"
#include "Engine/json/JsonValue.h"
#include "Engine/platform/Paths.h"
#include "Engine/platform/SafeFile.h"

#include <sys/stat.h>

namespace Engine {

std::string StoredStrings::FilePath() const { return Paths::PersistentDataPath() + "/" + fileName_; }

void StoredStrings::Forget() {
    loaded_ = false;
    values_.clear();
    loadedFrom_.clear();
}

void StoredStrings::Load() {
    const std::string path = FilePath();
    if (loaded_ && loadedFrom_ == path) return;
    values_.clear();
    // Set before the read, so a missing or broken file counts as loaded and empty and is not
    // opened again on every call.
    loaded_ = true;
    loadedFrom_ = path;
    const std::optional<std::string> text = SafeFile::Read(path);
    if (!text) return;
    std::string error;
    const std::optional<JsonValue> root = JsonValue::Parse(*text, &error);
    if (!root || !root->IsObject()) {
        Log::Error("Stored values in " + fileName_ + " cannot be read (" + (root ? "not an object" : error) +
                   "); starting empty");
        return;
    }
    for (const auto& [key, value] : root->AsObject()) {
        // A number or nested object is skipped, and the next Write leaves it out of the file.
        if (value.IsString()) values_[key] = value.AsString();
    }
    // A file from an older run that others could read is made owner-only again.
    if ((mode_ & 0077) == 0) ::chmod(path.c_str(), mode_);
}

bool StoredStrings::Write() {
    JsonValue root = JsonValue::MakeObject();
    for (const auto& [key, value] : values_)
        root.Set(key, value);
    // Writes to the path Load recorded, so Load has to run before this.
    if (SafeFile::Replace(loadedFrom_, root.Dump(), mode_)) return true;
    Log::Error("Stored values could not be written to " + fileName_);
    return false;
}

std::optional<std::string> StoredStrings::Get(std::string_view key) {
    Load();
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool StoredStrings::Set(std::string_view key, std::string_view value) {
    Load();
    values_[std::string(key)] = std::string(value);
    return Write();
}

bool StoredStrings::Delete(std::string_view key) {
    Load();
    const auto it = values_.find(key);
    // Nothing to remove counts as success, without touching the file.
    if (it == values_.end()) return true;
    values_.erase(it);
    return Write();
}

bool StoredStrings::Has(std::string_view key) {
    Load();
    return values_.find(key) != values_.end();
}

bool StoredStrings::DeleteAll() {
    Load();
    values_.clear();
    return Write();
}

} // namespace Engine
