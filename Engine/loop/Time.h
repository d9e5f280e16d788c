#pragma once

namespace Engine {

// Reads of the current host's clock. Inside a fixed step the frame time and the scaled time
// are those of the fixed step.
class Time {
public:
    // Frames started so far; the same for the whole frame.
    static int FrameCount();
    // The frame's unscaled delta times the time scale.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled time since start-up.
    static float TimeSinceStart();
    static float UnscaledTime();
    // Accumulated unscaled frame time, so runs are reproducible.
    static float RealTime();
    static float TimeScale();
    // Not range-checked: 0 stops scaled time and fixed steps.
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    // Stored only; the frame rate is whatever drives Step.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int rate);
};

} // namespace Engine
