/*
 * Builds registered object trees on first request and keeps them for later calls. Register stores
 * a builder under its path, Find runs it with the host's creation target switched to the templates
 * record and remembers the root, and Drop and Clear hand built trees back to the host.
 */
#include "Engine/objects/TemplateStore.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/scenes/SceneLoader.h"

#include <exception>

namespace Engine {

namespace {
// "GUI/PauseGUI" gives "PauseGUI"; a path without a slash is returned whole.
std::string LastSegment(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Keeps the creation target balanced when a builder throws.
class CreationScope {
public:
    CreationScope(Host& host, SceneRecord& record) : host_(host) { host_.PushCreationTarget(&record); }
    ~CreationScope() { host_.PopCreationTarget(); }
    CreationScope(const CreationScope&) = delete;
    CreationScope& operator=(const CreationScope&) = delete;

private:
    Host& host_;
};
} // namespace

void TemplateStore::Register(std::string path, Templates::Builder builder, TransformKind rootKind) {
    Entry& entry = entries_[std::move(path)];
    // Releases the tree of an earlier registration, so the next Find runs the new builder.
    Drop(entry);
    entry.builder = std::move(builder);
    entry.rootKind = rootKind;
}

SceneObject* TemplateStore::Find(std::string_view path) {
    auto it = entries_.find(path);
    if (it == entries_.end()) return nullptr;
    Entry& entry = it->second;
    if (SceneObject* built = entry.built.Get()) return built;
    if (!entry.builder) return nullptr;

    SceneObject* root = nullptr;
    try {
        // Unwinding ends this scope before the handler runs, so the creation target is already
        // restored when the half-built root is released.
        CreationScope scope(host_, host_.Scenes().Templates());
        root = SceneObject::Create(LastSegment(path), entry.rootKind);
        entry.builder(*root);
    } catch (const std::exception& error) {
        Log::Error("the template \"" + std::string(path) + "\" could not be built: " + error.what());
        if (root != nullptr) host_.ReleaseSilently(*root);
        return nullptr;
    }
    // Set after the builder has returned, so a failed build leaves no root behind and the next
    // Find tries again.
    entry.built = root;
    return root;
}

void TemplateStore::Drop(Entry& entry) {
    if (SceneObject* built = entry.built.Get()) host_.ReleaseSilently(*built);
    entry.built.Reset();
}

void TemplateStore::Clear() {
    for (auto& [path, entry] : entries_) Drop(entry);
    entries_.clear();
}

} // namespace Engine
