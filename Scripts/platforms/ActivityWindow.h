#pragma once

#include "Scripts/player/PlayerController.h"

namespace Quabb {

// The stretch of x within which a map object does its per-frame work: from its own x minus
// the activity distance to its own x plus it. Armed when the object's platform is laid out and
// again at every spawn; a step reports whether the character crossed the left edge (start the
// work) and the right edge (stop it and stop listening). A character that appears beyond the
// window in one step crosses both edges in that step.
struct ActivityWindow {
    static constexpr float Unset = -2147483648.0f;

    float prevPosition = Unset;
    float startPosition = 0.0f;
    float endPosition = 0.0f;

    struct Crossing {
        bool wake = false;
        bool sleep = false;
    };

    void Arm(float ownX) {
        prevPosition = Unset;
        startPosition = ownX - PlayerController::MAPOBJECT_ACTIVITY_DISTANCE;
        endPosition = ownX + PlayerController::MAPOBJECT_ACTIVITY_DISTANCE;
    }
    void Rearm() { prevPosition = Unset; }
    Crossing Step(float x) {
        Crossing crossing;
        crossing.wake = prevPosition <= startPosition && x >= startPosition;
        crossing.sleep = prevPosition <= endPosition && x >= endPosition;
        prevPosition = x;
        return crossing;
    }
};

} // namespace Quabb
