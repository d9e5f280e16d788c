#pragma once

#include "Engine/core/Vector3.h"
#include "Engine/physics/RayHit3D.h"

// Two 3D line casts at once, answering which of them hit closer to its own start.
class LinecastHelper {
public:
    struct LinecastClosest3DResult {
        bool DidHitA = false;
        bool DidHitB = false;
        Engine::RayHit3D HitA;
        Engine::RayHit3D HitB;
        bool IsAClosest = false;

        bool DidHit() const { return DidHitA || DidHitB; }
        const Engine::RayHit3D& ClosestHit() const { return IsAClosest ? HitA : HitB; }
    };

    struct Linecast3DResult {
        bool DidHit = false;
        Engine::RayHit3D HitA;
        Engine::RayHit3D HitB;
    };

    // Casts A from startA to endA against layerMaskA and B likewise. False when neither hit,
    // leaving IsAClosest as it was. With both hits, A is closest only when strictly nearer
    // to its start than B is to its own.
    static bool LinecastClosest3D(const Engine::Vector3& startA, const Engine::Vector3& endA,
                                  const Engine::Vector3& startB, const Engine::Vector3& endB, int layerMaskA,
                                  int layerMaskB, LinecastClosest3DResult& result);
    static bool LinecastClosest3D(const Engine::Vector3& startA, const Engine::Vector3& endA,
                                  const Engine::Vector3& startB, const Engine::Vector3& endB, int layerMask,
                                  LinecastClosest3DResult& result);
};
