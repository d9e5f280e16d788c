#pragma once

#include "Engine/core/Vector2.h"

#include <cstddef>
#include <vector>

namespace Engine {

enum class Key {
    Return,
    Escape, // also the back key of a phone
    Space,
    Left,
    Right,
    Up,
    Down,
    Backspace,
    Tab,
    Delete,
    Home,
    End,
    // The digit row, 0 to 9 in order, and the letter C.
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    C,
    Count // not a key: the number of keys
};

enum class TouchPhase { Pressed, Moving, Holding, Released, Cancelled };

// One finger on the screen this frame, in screen pixels from the bottom-left; the delta is
// the movement since the previous frame. The window turns the mouse into finger 0.
struct Touch {
    int fingerId = 0;
    Vector2 position{};
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Pressed;
};

// What the player did, one frame at a time. A driver (tests, the window's event loop) queues
// presses as they happen; NewFrame, called by the host at the start of each frame, makes the
// queued presses this frame's and clears the previous frame's. It is the running host's input:
// calls need a host, and a new host starts with nothing pressed.
class Input {
public:
    // The primary pointer button (mouse button or first touch) went down this frame.
    static bool PointerWentDown();
    static bool KeyWentDown(Key key);
    // In screen pixels, origin bottom-left.
    static Vector2 PointerPosition();

    // The fingers of this frame: those that went down, moved, stayed or lifted.
    static int TouchCount();
    // Index 0..TouchCount()-1; out of range answers a default touch.
    static Touch GetTouch(int index);

    static void QueuePointerDown();
    // A finger went down, moved or lifted (the window and tests queue these). A finger that
    // goes down and up within one frame is seen down in that frame and up in the next.
    static void QueueTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void QueueKeyDown(Key key);
    static void SetPointerPosition(Vector2 position);

    static void NewFrame();
};

} // namespace Engine
