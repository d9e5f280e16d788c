#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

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
    std::vector<SceneObject*> roots;

    bool LifeCycleRuns() const { return kind != Kind::Templates && !building; }
};

} // namespace Engine
