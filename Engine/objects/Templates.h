#pragma once

#include "Engine/objects/SceneObject.h"

#include <functional>
#include <string>
#include <string_view>

namespace Engine {

// Object trees registered under a resource path ("GUI/PauseGUI", "Other/Player"), built once
// on first request and kept outside every scene: they never wake and are never found by
// scene searches, but walks and look-ups work on them. Clone one with Instantiate.
// Registrations belong to the current host, so a fresh host starts with none.
class Templates {
public:
    // Builds the tree under `root`, an active object named after the last path segment.
    // Objects the builder creates (SceneObject::Create) become template objects too.
    using Builder = std::function<void(SceneObject& root)>;

    // Replaces an earlier registration of the same path (and drops what it had built).
    static void Register(std::string path, Builder builder, TransformKind rootKind = TransformKind::Plain);
    static bool Has(std::string_view path);
    // The built template, building it on first request; nullptr when no builder is
    // registered or the builder threw (logged).
    static SceneObject* Find(std::string_view path);
};

} // namespace Engine
