/*
 * Keeps a row's size and scale even while no view shows it. Setters store the value and pass it to
 * the view if there is one; getters first take over what the view has now, so changes made on the
 * view survive when it moves to another row, provided they were read before.
 */
#include "ExternalShared/ui/scroll/ScrollRectItem.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/ui/scroll/IOnElementHeightChanged.h"
#include "ExternalShared/ui/scroll/ScrollRectElement.h"

namespace Vexo::UI {

ScrollRectElement* ScrollRectItem::uiItem() const { return m_uiItem.Get(); }

// The view is stored first because the two setters reach it through m_uiItem. Width is not passed
// on, so the view keeps its own.
void ScrollRectItem::uiItem(ScrollRectElement* view) {
    m_uiItem = view;
    if (view == nullptr) return;
    height(m_height);
    scale(m_scale);
}

float ScrollRectItem::height() {
    if (ScrollRectElement* view = m_uiItem.Get()) {
        if (Engine::RectangleTransform* rect = view->Rect()) m_height = rect->Size().y;
    }
    // The list is told from inside the getter, so a handler that reads this row's height comes
    // back in here.
    if (ScrollRectInterface) ScrollRectInterface->OnElementHeightChanged();
    return m_height * scale();
}

// Takes the height without scale: storing 100 with a scale of 0.5 makes height() return 50.
void ScrollRectItem::height(float value) {
    m_height = value;
    if (ScrollRectElement* view = m_uiItem.Get()) view->Height(value);
}

float ScrollRectItem::width() {
    if (ScrollRectElement* view = m_uiItem.Get()) {
        if (Engine::RectangleTransform* rect = view->Rect()) m_width = rect->Size().x;
    }
    if (ScrollRectInterface) ScrollRectInterface->OnElementWidthChanged();
    return m_width * scale();
}

void ScrollRectItem::width(float value) {
    m_width = value;
    if (ScrollRectElement* view = m_uiItem.Get()) {
        if (Engine::RectangleTransform* rect = view->Rect()) {
            Engine::Vector2 size = rect->SizeDelta();
            size.x = value;
            rect->SetSizeDelta(size);
        }
    }
}

float ScrollRectItem::scale() {
    if (ScrollRectElement* view = m_uiItem.Get()) m_scale = view->GetTransform().LocalScale().y;
    return m_scale;
}

void ScrollRectItem::scale(float value) {
    m_scale = value;
    if (ScrollRectElement* view = m_uiItem.Get()) {
        Engine::Vector3 s = view->GetTransform().LocalScale();
        s.y = value;
        view->GetTransform().SetLocalScale(s);
    }
}

// Prints the stored height as it is, without reading the view or telling the list, so it may lag
// behind the view.
std::string ScrollRectItem::ToString() const {
    ScrollRectElement* view = m_uiItem.Get();
    return "[ScrollRectItem: uiItem=" + (view ? view->Owner().Name() : std::string("null")) +
           ", height=" + std::to_string(m_height) + ", poolIndex=" + std::to_string(poolIndex) +
           ", index=" + std::to_string(index) + "]";
}

} // namespace Vexo::UI
