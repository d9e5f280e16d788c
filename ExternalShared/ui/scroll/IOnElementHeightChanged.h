#pragma once

namespace Vexo::UI {

// Told whenever a row's size is read or written, so the list can add its rows up again.
class IOnElementHeightChanged {
public:
    virtual ~IOnElementHeightChanged() = default;
    virtual void OnElementHeightChanged() = 0;
    virtual void OnElementWidthChanged() = 0;
};

} // namespace Vexo::UI
