#pragma once

#include "Engine/core/Vector3.h"

namespace Engine {

// The device's gyroscope: whether there is one, whether it is switched on, and its rotation
// rate with the drift taken out (radians per second). A platform driver (or a test) fills it for
// the running host; a new host starts with none.
class Gyroscope {
public:
    static bool Available();
    static void SetAvailable(bool available);
    static bool Enabled();
    static void SetEnabled(bool enabled);
    // Zero while it is switched off.
    static Vector3 RotationRateUnbiased();
    static void SetRotationRate(Vector3 radiansPerSecond);
};

} // namespace Engine
