/*
 * Keeps a scene's roots in a linked list where each object stores its own node position and a
 * listed flag. Nodes move between items_ and spare_ by splicing, which keeps iterators valid.
 */
#include "Engine/scenes/SceneRecord.h"

#include "Engine/objects/SceneObject.h"

#include <algorithm>
#include <iterator>

namespace Engine {

RootList::Items::iterator RootList::Place(Items::iterator at, SceneObject* object) {
    if (spare_.empty()) return items_.insert(at, object);
    // A node kept from an earlier removal: moving roots in and out allocates nothing.
    const Items::iterator node = spare_.begin();
    *node = object;
    items_.splice(at, spare_, node);
    return node;
}

void RootList::PushBack(SceneObject* object) {
    if (object->listedAsRoot_) return;
    object->rootSlot_ = Place(items_.end(), object);
    object->listedAsRoot_ = true;
}

// The flag does not tell which list holds the object, so call this on the list that does; its
// stored node belongs to that list alone.
void RootList::Remove(SceneObject* object) {
    if (!object->listedAsRoot_) return;
    spare_.splice(spare_.end(), items_, object->rootSlot_);
    object->listedAsRoot_ = false;
}

void RootList::InsertFront(const std::vector<SceneObject*>& objects) {
    auto at = items_.begin();
    for (SceneObject* object : objects) {
        if (object->listedAsRoot_) continue;
        object->rootSlot_ = Place(at, object);
        object->listedAsRoot_ = true;
    }
}

void RootList::MoveTo(SceneObject* object, int index) {
    if (!object->listedAsRoot_) return;
    const Items::iterator node = object->rootSlot_;
    spare_.splice(spare_.end(), items_, node);
    // The index counts with the object taken out: in A B C, moving A to 1 gives B A C, and 9 is
    // clamped to 2, the end.
    const int clamped = std::clamp(index, 0, static_cast<int>(items_.size()));
    items_.splice(std::next(items_.begin(), clamped), spare_, node);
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
