/*
 * Forwards each clock call to the host that is current at that moment. Nothing is cached here, so
 * a change of host or of a setting shows in the next read.
 */
#include "Engine/loop/Time.h"

#include "Engine/loop/Host.h"

namespace Engine {

int Time::FrameCount() { return Host::Current().FrameCount(); }
float Time::DeltaTime() { return Host::Current().DeltaTime(); }
float Time::UnscaledDeltaTime() { return Host::Current().UnscaledDeltaTime(); }
// The result is a float, so its steps grow with the running time: past 16384 seconds neighbouring
// values lie about 0.002 seconds apart.
float Time::TimeSinceStart() { return static_cast<float>(Host::Current().TimeSinceStart()); }
float Time::UnscaledTime() { return static_cast<float>(Host::Current().UnscaledTime()); }
float Time::RealTime() { return static_cast<float>(Host::Current().RealTime()); }
float Time::TimeScale() { return Host::Current().TimeScale(); }
void Time::SetTimeScale(float scale) { Host::Current().SetTimeScale(scale); }
float Time::FixedDeltaTime() { return Host::Current().FixedDeltaTime(); }
void Time::SetFixedDeltaTime(float step) { Host::Current().SetFixedDeltaTime(step); }
int Time::TargetFrameRate() { return Host::Current().TargetFrameRate(); }
void Time::SetTargetFrameRate(int rate) { Host::Current().SetTargetFrameRate(rate); }

} // namespace Engine
