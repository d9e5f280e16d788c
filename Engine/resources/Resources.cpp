/*
 * Finds resource bytes by relative path and keeps the settings objects shared by the program.
 * LoadBytes looks at test entries first, then at files below two root folders, and LoadText
 * decodes what it returns. Roots, test entries, settings and a release counter live in one
 * ResourceState behind State(), which ResetForTests replaces as a whole. File contents are not
 * cached, so each load reads the disk again.
 */
#include "Engine/resources/Resources.h"

#include "Engine/platform/Paths.h"
#include "Engine/core/Utf.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

namespace Engine {

namespace {

// Name and type together form the key, so two types may each have settings under the same name.
struct SettingsKey {
    std::string name;
    const void* type;
    bool operator<(const SettingsKey& other) const {
        // std::less orders unrelated pointers consistently, which the plain < operator does not
        // promise and the map needs.
        if (type != other.type) return std::less<const void*>()(type, other.type);
        return name < other.name;
    }
};

struct ResourceState {
    // Unset means the default is worked out on each call, in Root and GeneratedRoot.
    std::optional<std::string> root;
    std::optional<std::string> generatedRoot;
    // std::less<> lets LoadBytes search by string_view without building a string.
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> testEntries;
    std::map<SettingsKey, std::shared_ptr<void>> settings;
    int releaseUnusedCount = 0;
};

ResourceState& State() {
    // Built on first use, so it is ready even for calls made while other globals are being set up.
    static ResourceState state;
    return state;
}

// Resource paths are relative and stay inside the root. A NUL would end the path early at the
// file system and name another file.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Checks whole segments, the last one included: "a/../b" and "a/.." are refused, while "a..b"
    // passes. After the last segment start is size + 1, which ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file) {
    std::error_code error;
    // Turns away folders, which the attempt without an extension could otherwise meet.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // The size only saves reallocations; what the stream delivers decides the content. An empty
    // file gives an empty vector, not nullopt.
    if (!error) bytes.reserve(static_cast<std::size_t>(size));
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

} // namespace

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
    ResourceState& state = State();
    // Comes before the path check, so a test entry is found under any name and hides a file of the
    // same path.
    if (auto found = state.testEntries.find(path); found != state.testEntries.end()) return found->second;
    if (!IsSafeResourcePath(path)) return std::nullopt;
    // The order decides which file wins: "ui/menu" tries menu.bytes, menu.txt, menu.json and then
    // plain menu under Root, and only then the same four under GeneratedRoot.
    for (const std::string& root : {Root(), GeneratedRoot()}) {
        // With an empty root the joined path would begin at the top of the file system.
        if (root.empty()) continue;
        const std::string base = root + "/" + std::string(path);
        for (const char* extension : {".bytes", ".txt", ".json", ""}) {
            if (auto bytes = ReadFile(base + extension)) return bytes;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto bytes = LoadBytes(path);
    if (!bytes) return std::nullopt;
    return Utf::DecodeText(*bytes);
}

// Does nothing, as LoadBytes hands out copies and keeps none.
void Resources::Unload(std::string_view) {}

std::string Resources::Root() {
    ResourceState& state = State();
    return state.root ? *state.root : Paths::ApplicationDataPath() + "/Resources";
}

void Resources::SetRoot(std::string_view path) { State().root = Paths::WithoutTrailingSlash(path); }

// The first source that is set wins: SetGeneratedRoot, the environment variable, then the folder
// compiled in. An empty variable counts as unset, and an empty result makes LoadBytes skip this
// root.
std::string Resources::GeneratedRoot() {
    ResourceState& state = State();
    if (state.generatedRoot) return *state.generatedRoot;
    if (const char* value = std::getenv("QUABB_GENERATED_RESOURCES"); value != nullptr && *value != '\0')
        return Paths::WithoutTrailingSlash(value);
#ifdef QUABB_GENERATED_RESOURCES_DIR
    return QUABB_GENERATED_RESOURCES_DIR;
#else
    return {};
#endif
}

void Resources::SetGeneratedRoot(std::string_view path) {
    State().generatedRoot = Paths::WithoutTrailingSlash(path);
}

std::string Resources::StreamingAssetsPath() { return Paths::StreamingAssetsPath(); }

void Resources::AddForTests(std::string_view path, std::vector<std::uint8_t> bytes) {
    State().testEntries.insert_or_assign(std::string(path), std::move(bytes));
}

void Resources::AddTextForTests(std::string_view path, std::string_view text) {
    AddForTests(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Null means never added. The pointer leads into the map, where it survives further additions but
// not ResetForTests.
std::shared_ptr<void>* Resources::FindSettings(std::string_view name, const void* type) {
    ResourceState& state = State();
    auto found = state.settings.find(SettingsKey{std::string(name), type});
    return found == state.settings.end() ? nullptr : &found->second;
}

std::shared_ptr<void>& Resources::AddSettings(std::string_view name, const void* type, std::shared_ptr<void> value) {
    // Replaces a value already stored under this key and returns the stored slot, not a copy.
    return State().settings[SettingsKey{std::string(name), type}] = std::move(value);
}

// Frees nothing: it counts the request and returns an operation that is already complete, so a
// caller has nothing to wait for.
PendingOperation Resources::ReleaseUnused() {
    ++State().releaseUnusedCount;
    PendingOperation operation = PendingOperation::Create();
    operation.Complete();
    return operation;
}

int Resources::ReleaseUnusedCount() { return State().releaseUnusedCount; }

// Drops the chosen roots as well, so later loads go back to the default folders.
void Resources::ResetForTests() { State() = ResourceState{}; }

} // namespace Engine
