#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

// The ordered root objects of a scene. Each object remembers its place, so removing one
// costs the same however many roots there are; the list nodes of removed roots are kept for
// the next ones, so objects that come and go (pooled effects) allocate nothing.
class RootList {
public:
    using Items = std::list<SceneObject*>;

    void PushBack(SceneObject* object);
    void Remove(SceneObject* object);
    // Moves the objects to the front, keeping their order.
    void InsertFront(const std::vector<SceneObject*>& objects);
    void MoveTo(SceneObject* object, int index);
    int IndexOf(const SceneObject* object) const;

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    Items::const_iterator begin() const { return items_.begin(); }
    Items::const_iterator end() const { return items_.end(); }
    std::vector<SceneObject*> ToVector() const { return {items_.begin(), items_.end()}; }

private:
    Items::iterator Place(Items::iterator at, SceneObject* object);

    Items items_;
    Items spare_;
};

// What a host keeps per scene. Internal: others use the Scene handle.
struct SceneRecord {
    enum class Kind {
        Loaded,         // a scene from the build table
        KeptAcrossLoads,
        BeforeFirst,    // holds objects made before any scene was loaded
        Templates,      // outside every scene: no life cycle, never searched
    };

    uint32_t handle = 0;
    Kind kind = Kind::Loaded;
    std::string name;
    int buildIndex = -1;
    bool loaded = false;
    bool building = false; // a builder runs: objects wake once it has returned
    RootList roots;

    bool LifeCycleRuns() const { return kind != Kind::Templates && !building; }
};

} // namespace Engine
