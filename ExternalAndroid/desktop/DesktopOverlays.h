#pragma once

namespace Engine {
class Host;
}

namespace Vexo::Helpers {

// What a phone would draw over the game, drawn in the desktop window: the advert placeholder
// while a simulated network shows one, the busy spinner, and the device dialog (keys 1 to 3
// press its buttons, Backspace cancels it).
class DesktopOverlays {
public:
    // Drawn above the interface and below the debug console.
    static constexpr int OverlayOrder = 2000;

    // Once per host; a second call does nothing.
    static void Install(Engine::Host& host);
};

} // namespace Vexo::Helpers
