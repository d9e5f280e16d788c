#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Curve.h"

#include <string>

// One transform of a recorded tree: its path below the recorder and the keys taken so far.
struct RecordedTransform {
    Engine::Ref<Engine::Transform> transform;
    Engine::Ref<Engine::Transform> root;
    std::string name;
    Engine::Curve posXCurve;
    Engine::Curve posYCurve;
    Engine::Curve rotZCurve;
    Engine::Curve rotWCurve;
};
