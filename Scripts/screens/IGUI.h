#pragma once

namespace Quabb::UI {

// A panel that the panel manager shows and hides (main menu, options, endless, pause, result).
class IGUI {
public:
    virtual ~IGUI() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace Quabb::UI
