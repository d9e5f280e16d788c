/*
 * Holds the dark layer lent to a panel until Free hides and forgets it.
 */
#include "Scripts/screens/RequestDarkness.h"

#include "Scripts/screens/DarknessGUI.h"

namespace Quabb::UI {

void RequestDarkness::Darkness(DarknessGUI* value) { m_Darkness = value; }

void RequestDarkness::Free() {
    DarknessGUI::Hide(m_Darkness.Get());
    m_Darkness.Reset();
}

} // namespace Quabb::UI
