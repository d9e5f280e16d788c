#include "ExternalShared/ui/widgets/UIExtension.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/ui/InterfaceGroup.h"

#include <vector>

namespace Vexo::UI {

bool UIExtension::IsCanvasGroupInteractable(const Engine::Transform& t) {
    bool result = true;
    std::vector<Engine::InterfaceGroup*> groups;
    for (const Engine::Transform* node = &t; node != nullptr; node = node->Parent()) {
        node->Owner().GetComponents(groups);
        bool stop = false;
        for (const Engine::InterfaceGroup* group : groups) {
            if (!group->IsActiveAndEnabled()) continue;
            result = result && group->Interactable();
            if (!group->Interactable() || group->IgnoreParentGroups()) stop = true;
        }
        if (stop) break;
    }
    return result;
}

} // namespace Vexo::UI
