/*
 * Holds a panel's dark layer and, on Free, hides it before dropping the reference.
 */
#include "Scripts/screens/ingame/RequestDarkness.h"

#include "Scripts/screens/ingame/DarknessGUI.h"

namespace Quabb::UI {

void RequestDarkness::Darkness(DarknessGUI* value) { m_Darkness = value; }

void RequestDarkness::Free() {
    DarknessGUI::Hide(m_Darkness.Get());
    m_Darkness.Reset();
}

} // namespace Quabb::UI
