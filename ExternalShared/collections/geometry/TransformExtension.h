#pragma once

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/routines/Routine.h"

#include <functional>
#include <string_view>

namespace Vexo::Extensions {

// Child look-ups, clean-up and a shake on scene transforms.
class TransformExtension {
public:
    // The direct child named `childName` (the engine's child look-up); false when none.
    static bool TryGetChild(const Engine::Transform& go, std::string_view childName,
                            Engine::Transform*& childTransform);
    // child = that child's component of type T (nullptr when it has none); true when set.
    template <class T>
    static bool TryGetChild(const Engine::Transform& go, std::string_view childName, T*& child);
    // The typed look-up on `go`, then on each direct child's subtree in child order; the first
    // match wins.
    template <class T>
    static bool TryGetChildRecursive(const Engine::Transform& go, std::string_view childName, T*& child);

    // Destroys every child's object at the end of the frame, last child first.
    static void DestroyAllChildren(const Engine::Transform& transform);

    // A routine that jolts the transform in its plane for `time` seconds of real time (it runs
    // at any time scale) with amplitudes falling to zero, then puts it back where it started
    // and calls onComplete. Each jolt takes ampDuration seconds per unit of distance; a jolt
    // of no length or no duration ends in the frame it starts. The transform's z stays as it
    // was. Stopping the routine early leaves the transform where it is and skips onComplete;
    // so does the transform's destruction.
    static Engine::Routine Shake(Engine::Transform& trans, float time, float ampx, float ampy,
                                 float ampDuration, std::function<void()> onComplete = nullptr);
};

template <class T>
bool TransformExtension::TryGetChild(const Engine::Transform& go, std::string_view childName, T*& child) {
    child = nullptr;
    Engine::Transform* found = nullptr;
    if (TryGetChild(go, childName, found)) child = found->Owner().GetComponent<T>();
    return child != nullptr;
}

template <class T>
bool TransformExtension::TryGetChildRecursive(const Engine::Transform& go, std::string_view childName,
                                              T*& child) {
    if (TryGetChild(go, childName, child)) return true;
    for (std::size_t i = 0; i < go.ChildCount(); ++i)
        if (TryGetChildRecursive(*go.GetChild(i), childName, child)) return true;
    return false;
}

} // namespace Vexo::Extensions
