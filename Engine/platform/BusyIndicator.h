#pragma once

#include <functional>

namespace Engine {

class Host;

// The platform's busy spinner. A desktop has none of its own: the state is kept here for a
// window to draw, and the hook hears each change.
class BusyIndicator {
public:
    enum class Size { Small, Large };
    using Hook = std::function<void(bool spinning, Size size)>;

    explicit BusyIndicator(Host&) {}
    static BusyIndicator& Of(Host& host);
    static BusyIndicator& Current();

    void Start(Size size);
    void Stop();
    bool Spinning() const { return spinning_; }
    Size CurrentSize() const { return size_; }
    void SetHook(Hook hook) { hook_ = std::move(hook); }

private:
    bool spinning_ = false;
    Size size_ = Size::Small;
    Hook hook_;
};

} // namespace Engine
