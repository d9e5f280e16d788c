#include "ExternalShared/ui/widgets/ProgressBar.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"

namespace Vexo::UI {

void ProgressBar::Percentage(float value) {
    percentage = value;
    Engine::RectangleTransform* rect = Owner().GetRectangleTransform();
    if (rect == nullptr) return;
    rect->SetAnchors({value, rect->AnchorMin().y}, {value, rect->AnchorMax().y});
}

} // namespace Vexo::UI
