#pragma once

#include "ExternalShared/runtime/pools/ControlPoolingBehaviour.h"
#include "Scripts/screens/QuabbButton.h"

#include <memory>

namespace Quabb {
struct ButtonTheme;
}

namespace Quabb::UI {

// The options panel's tab buttons, one per page in page order; the selected one is themed apart.
class ScrollableHeaderGUI : public ControlPoolingBehaviour<QuabbButton> {
public:
    std::shared_ptr<ButtonTheme> visibleTheme;
    std::shared_ptr<ButtonTheme> selectedTheme;

    void Initialize(std::shared_ptr<ButtonTheme> visible, std::shared_ptr<ButtonTheme> selected);
    void SetSelected(int index);
    void SetupControl(QuabbButton* button) override;
    // The header of the template "GUI/ScrollableHeaderGUI".
    static ScrollableHeaderGUI* Request();

private:
    bool isInitialized = false;
};

} // namespace Quabb::UI
