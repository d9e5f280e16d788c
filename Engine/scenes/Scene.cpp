/*
 * Answers questions about a scene by looking its handle up again in the current host on each
 * query, so a Scene holds no pointer that could dangle. With no current host, or once the record
 * is erased, the queries fall back to empty answers.
 */
#include "Engine/scenes/Scene.h"

#include "Engine/loop/Host.h"
#include "Engine/scenes/SceneLoader.h"

namespace Engine {

namespace {
const SceneRecord* RecordOf(uint32_t handle) {
    Host* host = Host::CurrentOrNull();
    return host ? host->Scenes().Find(handle) : nullptr;
}
} // namespace

bool Scene::IsValid() const { return RecordOf(handle_) != nullptr; }

bool Scene::IsLoaded() const {
    const SceneRecord* record = RecordOf(handle_);
    return record != nullptr && record->loaded;
}

// The reference points into the record, so copy the name if it must outlive the scene.
const std::string& Scene::Name() const {
    static const std::string none;
    const SceneRecord* record = RecordOf(handle_);
    return record ? record->name : none;
}

int Scene::BuildIndex() const {
    const SceneRecord* record = RecordOf(handle_);
    return record ? record->buildIndex : -1;
}

std::size_t Scene::RootCount() const {
    const SceneRecord* record = RecordOf(handle_);
    return record ? record->roots.size() : 0;
}

void Scene::CollectRoots(std::vector<SceneObject*>& out) const {
    out.clear();
    if (const SceneRecord* record = RecordOf(handle_)) out.assign(record->roots.begin(), record->roots.end());
}

} // namespace Engine
