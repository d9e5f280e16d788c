#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"

namespace Quabb::UI {

class DarknessGUI;

// Marks a panel that wants a dark layer under it while it is shown; holds that layer.
class RequestDarkness : public Engine::Component {
public:
    RequestDarkness() = default;
    // A copied panel asks for its own layer.
    RequestDarkness(const RequestDarkness&) = default;

    DarknessGUI* Darkness() const { return m_Darkness.Get(); }
    void Darkness(DarknessGUI* value);
    // Fades the layer out and lets go of it.
    void Free();

private:
    Engine::FreshOnCopy<Engine::Ref<DarknessGUI>> m_Darkness;
};

} // namespace Quabb::UI
