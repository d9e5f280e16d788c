#pragma once

#include "Engine/objects/Ref.h"

#include <any>
#include <string>

namespace Vexo::UI {

class IOnElementHeightChanged;
class ScrollRectElement;

// One row of a recycling list: the caller's data, its size, and the view it has now (only rows
// in the visible window have one).
class ScrollRectItem {
public:
    int poolIndex = 0;
    std::any item;
    int index = 0;
    IOnElementHeightChanged* ScrollRectInterface = nullptr;

    ScrollRectElement* uiItem() const;
    // Stores the view and gives it the row's height and scale.
    void uiItem(ScrollRectElement* view);

    // With a view, its rectangle height is read first; every read tells the list. The result
    // is height x scale.
    float height();
    void height(float value);
    float width();
    void width(float value);
    float scale();
    void scale(float value);

    std::string ToString() const;

private:
    Engine::Ref<ScrollRectElement> m_uiItem;
    float m_height = 0.0f;
    float m_width = 0.0f;
    float m_scale = 1.0f;
};

} // namespace Vexo::UI
