#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/physics/RayHit2D.h"
#include "Engine/physics/RayHit3D.h"

#include <string>

// Ray probes in two directions that report one hit, by priority or by distance. 2D probes
// start at the x and y of the given 3D position; `distance` is each probe's length and
// `layerMask` selects the layers.
class Raycast2DHelper {
public:
    struct Raycast2DInfo {
        Engine::RayHit2D Hit;
        bool DidHit = false;
        bool FirstHit = false;

        // "Didhit: True it was the first? False Info: <collider name> (x.x, y.y)"; the name is
        // "none" when the info holds no hit.
        std::string ToString() const;
    };

    // Down first, then up.
    static Raycast2DInfo RaycastPriority(Engine::Vector3 position, float distance, int layerMask,
                                         bool hitTrigger);
    // The first direction's hit when it has one, else the second's; FirstHit tells which.
    // Queries hit triggers as `hitTrigger` says for the call; the setting is restored after.
    static Raycast2DInfo RaycastPriority(Engine::Vector3 position, Engine::Vector2 firstDirection,
                                         Engine::Vector2 secondDirection, float distance, int layerMask,
                                         bool hitTrigger);
    // Probes from both points in both directions. The first pair of the order (A1, B1),
    // (A1, B2), (A2, B1), (A2, B2) that both hit gives the pair's first hit at the midpoint of
    // the two points (with the lower y of the two when calcMin); else the first single hit of
    // A1, B1, A2, B2 unchanged. FirstHit stays false.
    static Raycast2DInfo RaycastPriority(Engine::Vector3 positionA, Engine::Vector3 positionB,
                                         Engine::Vector2 firstDirection, Engine::Vector2 secondDirection,
                                         float distance, int layerMask, bool hitTrigger, bool calcMin);
    // Both probes from 1 unit above `position`; the nearer hit wins (a tie goes to the second).
    // The trigger setting is used as it is.
    static Raycast2DInfo RaycastClosest(Engine::Vector3 position, Engine::Vector2 firstDirection,
                                        Engine::Vector2 secondDirection, float distance, int layerMask);
};

class RaycastHelper {
public:
    struct RaycastInfo {
        Engine::RayHit3D Hit;
        bool DidHit = false;
        bool FirstHit = false;

        // As Raycast2DHelper::Raycast2DInfo, with the point as (x.x, y.y, z.z).
        std::string ToString() const;
    };

    // Two 3D probes from `position`; the nearer hit wins (a tie goes to the second).
    static RaycastInfo RaycastClosest(Engine::Vector3 position, Engine::Vector3 firstDirection,
                                      Engine::Vector3 secondDirection, float distance, int layerMask);
};
