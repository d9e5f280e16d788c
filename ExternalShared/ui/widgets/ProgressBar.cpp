/*
 * Moves a marker along its parent by setting both x anchors to the given fraction and keeping the
 * y anchors; the fraction is stored even when there is no rectangle.
 */
#include "ExternalShared/ui/widgets/ProgressBar.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"

namespace Vexo::UI {

Engine::RectangleTransform* ProgressBar::rectTransform() {
    if (!_rectTransform) _rectTransform = Owner().GetRectangleTransform();
    return _rectTransform.Get();
}

void ProgressBar::Percentage(float value) {
    percentage = value;
    Engine::RectangleTransform* rect = rectTransform();
    if (rect == nullptr) return;
    rect->SetAnchors({value, rect->AnchorMin().y}, {value, rect->AnchorMax().y});
}

} // namespace Vexo::UI
