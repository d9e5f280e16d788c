#pragma once

#include <functional>

namespace Quabb::UI {

// The character figure that the skin and accessory pages and the endless panel show while they
// are open. The figure itself belongs to the main menu; it puts its switch here when it exists.
struct MenuFigure {
    static inline std::function<void(bool)> Switch;
    static void SetShown(bool shown) {
        if (Switch) Switch(shown);
    }
};

} // namespace Quabb::UI
