#include "Engine/scenes/SceneRecord.h"

#include "Engine/objects/SceneObject.h"

#include <algorithm>
#include <iterator>

namespace Engine {

void RootList::PushBack(SceneObject* object) {
    if (object->listedAsRoot_) return;
    object->rootSlot_ = items_.insert(items_.end(), object);
    object->listedAsRoot_ = true;
}

void RootList::Remove(SceneObject* object) {
    if (!object->listedAsRoot_) return;
    items_.erase(object->rootSlot_);
    object->listedAsRoot_ = false;
}

void RootList::InsertFront(const std::vector<SceneObject*>& objects) {
    auto at = items_.begin();
    for (SceneObject* object : objects) {
        if (object->listedAsRoot_) continue;
        object->rootSlot_ = items_.insert(at, object);
        object->listedAsRoot_ = true;
    }
}

void RootList::MoveTo(SceneObject* object, int index) {
    if (!object->listedAsRoot_) return;
    items_.erase(object->rootSlot_);
    const int clamped = std::clamp(index, 0, static_cast<int>(items_.size()));
    object->rootSlot_ = items_.insert(std::next(items_.begin(), clamped), object);
}

int RootList::IndexOf(const SceneObject* object) const {
    int index = 0;
    for (const SceneObject* item : items_) {
        if (item == object) return index;
        ++index;
    }
    return -1;
}

} // namespace Engine
