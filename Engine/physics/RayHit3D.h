#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"

namespace Engine {

class BoxShape3D;

// What a 3D ray probe found; a hit when its collider is present.
struct RayHit3D {
    Vector3 point;
    // Unit normal of the face that was hit, facing the ray's origin.
    Vector3 normal;
    // Boxes have no triangles: always -1.
    int faceIndex = -1;
    float distance = 0.0f;
    // Boxes carry no texture mapping: always (0, 0).
    Vector2 textureCoord;
    Ref<BoxShape3D> collider;

    explicit operator bool() const { return collider.Get() != nullptr; }
};

} // namespace Engine
