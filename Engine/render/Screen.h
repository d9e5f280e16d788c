#pragma once

#include "Engine/core/Rect.h"

namespace Engine {

// The screen of the current host: the size of its screen buffer in pixels (1366 x 768 until
// a window or a test sets another), the safe area and the displays.
class Screen {
public:
    static int Width();
    static int Height();
    // Sizes below 1 become 1; the buffer is cleared to black.
    static void SetSize(int width, int height);
    // The whole screen unless set.
    static Rect SafeArea();
    static void SetSafeArea(Rect area);
    // One display, of the screen's size.
    static int DisplayCount() { return 1; }
    static int DisplayWidth(int index);
    static int DisplayHeight(int index);
};

} // namespace Engine
