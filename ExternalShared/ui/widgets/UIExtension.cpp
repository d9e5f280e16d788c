#include "ExternalShared/ui/widgets/UIExtension.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/ui/InterfaceGroup.h"

namespace Vexo::UI {

// The groups' own rule: a group that says no, or one that ignores its parents, ends the climb,
// and either way the answer is the AND of the groups passed.
bool UIExtension::IsCanvasGroupInteractable(const Engine::Transform& t) {
    return Engine::InterfaceGroup::Of(t.Owner()).interactable;
}

} // namespace Vexo::UI
