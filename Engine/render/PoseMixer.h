#pragma once

#include "Engine/render/ClipInfo.h"

#include <cstdint>
#include <vector>

namespace Engine {

class SceneObject;

// Gathers the curves of the clips playing on an object, each at its time and weight, and
// writes their weighted mean to the objects they drive. Kept between frames, so a warm
// frame allocates nothing.
class PoseMixer {
public:
    void Begin() { entries_.clear(); }
    void Add(const ClipInfo& clip, float time, float weight);
    void Apply(SceneObject& root);

    // Calls the events of `clip` passed between `from` (excluded, unless `includeFrom`) and
    // `to` (included), both unwrapped: a looping clip past its length goes round again.
    // Answers false when a call destroyed `root`.
    static bool FireEvents(SceneObject& root, const ClipInfo& clip, float from, float to, bool includeFrom);

    // The object at a clip path below `root` ("" is the root), or nullptr.
    static SceneObject* Find(SceneObject& root, const std::string& path);

private:
    struct Entry {
        const std::string* path;
        CurveProperty property;
        int materialProperty;
        float sum;
        float weight;
    };
    std::vector<Entry> entries_;
};

} // namespace Engine
