#pragma once

#include <string>

namespace Quabb::UI {

// One page of the options panel.
class IFragment {
public:
    virtual ~IFragment() = default;
    // The language key of the page's title.
    virtual const std::string& Name() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

} // namespace Quabb::UI
