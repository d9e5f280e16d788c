#pragma once

#include "Engine/objects/Component.h"

namespace Engine {

// A component that can be switched off: a disabled behaviour gets no per-frame calls and no
// Start; toggling it on an active object sends OnEnable / OnDisable.
class Behaviour : public Component {
public:
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

protected:
    Behaviour() = default;
    Behaviour(const Behaviour&) = default;
};

} // namespace Engine
