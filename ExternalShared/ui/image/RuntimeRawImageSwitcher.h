#pragma once

#include "Engine/objects/Behaviour.h"

namespace Vexo::UI {

// A name scenes use beside raw images; it has no behaviour of its own.
class RuntimeRawImageSwitcher : public Engine::Behaviour {
public:
    RuntimeRawImageSwitcher() = default;
    RuntimeRawImageSwitcher(const RuntimeRawImageSwitcher&) = default;
};

} // namespace Vexo::UI
