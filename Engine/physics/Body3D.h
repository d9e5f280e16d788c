#pragma once

#include "Engine/objects/Component.h"

namespace Engine {

// A 3D rigid body. Nothing is simulated in 3D yet; the component exists so code can find,
// add and cache it on a scene object.
class Body3D : public Component {
public:
    Body3D() = default;
    Body3D(const Body3D&) = default;
};

} // namespace Engine
