/*
 * Reads and writes the gyroscope's flags and rate in a state object attached to the current host,
 * looked up on each call.
 */
#include "Engine/input/Gyroscope.h"

#include "Engine/loop/Host.h"

namespace Engine {

namespace {

struct GyroscopeState {
    bool available = false;
    bool enabled = false;
    Vector3 rate{};
};

GyroscopeState& State() { return Host::CurrentAttached<GyroscopeState>(); }

} // namespace

bool Gyroscope::Available() { return State().available; }
void Gyroscope::SetAvailable(bool available) { State().available = available; }
// The switch is stored even without a device, so SetEnabled(true) takes effect once
// SetAvailable(true) follows.
bool Gyroscope::Enabled() { return State().available && State().enabled; }
void Gyroscope::SetEnabled(bool enabled) { State().enabled = enabled; }
Vector3 Gyroscope::RotationRateUnbiased() { return Enabled() ? State().rate : Vector3{}; }
void Gyroscope::SetRotationRate(Vector3 radiansPerSecond) { State().rate = radiansPerSecond; }

} // namespace Engine
