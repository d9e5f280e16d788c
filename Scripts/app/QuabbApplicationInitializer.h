#pragma once

namespace Quabb {

// Warms the drawing up before play. No start-up step calls it.
class QuabbApplicationInitializer {
public:
    // The engine's shaders are plain compiled code, so there is nothing left to prepare.
    static void Initialize() {}
};

} // namespace Quabb
