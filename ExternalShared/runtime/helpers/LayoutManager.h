#pragma once

#include "Engine/objects/Component.h"

#include <string>

namespace LayoutManagement {

// Names a layout file for editor tools; it does nothing at run time.
class LayoutManager : public Engine::Component {
public:
    std::string FileName;
};

} // namespace LayoutManagement
