/*
 * Styles a row of tab buttons so that one stands out. Initialize stores the two themes and must
 * come before SetSelected, which has nothing to apply without them.
 */
#include "Scripts/screens/options/ScrollableHeaderGUI.h"

#include "Scripts/app/Common.h"
#include "Scripts/data/ColorDatabase.h"

namespace Quabb::UI {

void ScrollableHeaderGUI::Initialize(std::shared_ptr<ButtonTheme> visible,
                                     std::shared_ptr<ButtonTheme> selected) {
    // Later calls return here, so the themes of the first call stay in force.
    if (isInitialized) return;
    isInitialized = true;
    visibleTheme = std::move(visible);
    selectedTheme = std::move(selected);
    for (const Engine::Ref<QuabbButton>& ref : Controls)
        if (QuabbButton* button = ref.Get()) button->Initialize();
}

void ScrollableHeaderGUI::SetSelected(int index) {
    for (int i = 0; i < Count(); ++i) {
        QuabbButton* button = Controls[static_cast<std::size_t>(i)].Get();
        // Every button is restyled each time, so the previous choice needs no record; with index 2
        // of four, button 2 gets selectedTheme and 0, 1 and 3 get visibleTheme. An index outside
        // the row leaves none selected.
        const std::shared_ptr<ButtonTheme>& theme = i == index ? selectedTheme : visibleTheme;
        if (button != nullptr && theme) button->SetTheme(*theme);
    }
}

void ScrollableHeaderGUI::SetupControl(QuabbButton* button) {
    if (button == nullptr) return;
    button->Initialize();
    button->GetTransform().SetParent(&GetTransform(), false);
}

ScrollableHeaderGUI* ScrollableHeaderGUI::Request() {
    return Common::RequestGUI<ScrollableHeaderGUI>("ScrollableHeaderGUI");
}

} // namespace Quabb::UI
