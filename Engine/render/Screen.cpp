/*
 * Keeps no state of its own: sizes and the safe area are read from and written to the current
 * host's drawing on each call.
 */
#include "Engine/render/Screen.h"

#include "Engine/loop/Host.h"
#include "Engine/render/Drawing.h"

namespace Engine {

int Screen::Width() { return Host::Current().Draw().ScreenWidth(); }
int Screen::Height() { return Host::Current().Draw().ScreenHeight(); }
void Screen::SetSize(int width, int height) { Host::Current().Draw().SetScreenSize(width, height); }
Rect Screen::SafeArea() { return Host::Current().Draw().SafeArea(); }
void Screen::SetSafeArea(Rect area) { Host::Current().Draw().SetSafeArea(area); }
// Index 0 is the one display; another index gives 0.
int Screen::DisplayWidth(int index) { return index == 0 ? Width() : 0; }
int Screen::DisplayHeight(int index) { return index == 0 ? Height() : 0; }

} // namespace Engine
