/*
 * Plays scripted touches by queueing them and then stepping the current host, so each gesture
 * spreads over real frames.
 */
#include "Engine/ui/TouchScript.h"

#include "Engine/input/Input.h"
#include "Engine/loop/Host.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void TouchScript::Down(Vector2 at, int finger) { Input::QueueTouch(finger, TouchPhase::Pressed, at); }
void TouchScript::Move(Vector2 to, int finger) { Input::QueueTouch(finger, TouchPhase::Moving, to); }
void TouchScript::Up(Vector2 at, int finger) { Input::QueueTouch(finger, TouchPhase::Released, at); }

void TouchScript::Step(int count) {
    for (int i = 0; i < count; ++i)
        Host::Current().Step(frame_);
}

void TouchScript::Wait(float seconds) {
    // Rounds up to whole frames; the small subtraction keeps float error from adding one. At 1/60
    // s, 0.5 s gives 30 frames and 0.51 s gives 31.
    const int frames = std::max(0, static_cast<int>(std::ceil(seconds / frame_ - 1e-4f)));
    Step(frames);
}

void TouchScript::Tap(Vector2 at, int finger) {
    Down(at, finger);
    Step();
    Up(at, finger);
    Step();
}

void TouchScript::Drag(Vector2 from, Vector2 to, int steps, int finger, bool hold) {
    Down(from, finger);
    Step();
    steps = std::max(1, steps);
    // Starts at 1 because the press already sits at `from`: four steps from 0 to 100 visit 25, 50,
    // 75 and 100.
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Move(Vector2::Lerp(from, to, t), finger);
        Step();
    }
    if (hold) return;
    Up(to, finger);
    Step();
}

} // namespace Engine
