#pragma once

#include "Engine/core/Vector2.h"

namespace Engine {

// Drives a host with scripted fingers, one frame at a time, through the same input queue the
// window uses: tests and demos press, move and lift fingers and step frames.
class TouchScript {
public:
    // Steps the current host with frames of this length.
    explicit TouchScript(float frameSeconds = 1.0f / 60.0f) : frame_(frameSeconds) {}

    void Down(Vector2 at, int finger = 0);
    void Move(Vector2 to, int finger = 0);
    void Up(Vector2 at, int finger = 0);
    // Runs one frame (or `count`).
    void Step(int count = 1);
    void Wait(float seconds);

    // Down, a frame, up, a frame.
    void Tap(Vector2 at, int finger = 0);
    // Down at `from`, `steps` frames moving evenly to `to`, then up there unless `hold`.
    void Drag(Vector2 from, Vector2 to, int steps, int finger = 0, bool hold = false);

private:
    float frame_;
};

} // namespace Engine
