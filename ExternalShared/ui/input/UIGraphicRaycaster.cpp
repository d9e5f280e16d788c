#include "ExternalShared/ui/input/UIGraphicRaycaster.h"

#include "ExternalShared/ui/input/UIGraphicRegistry.h"
#include "ExternalShared/ui/input/UIRaycastReceiver.h"

namespace Vexo::UI {

void UIGraphicRaycaster::Candidates(Engine::Surface& surface, Engine::Vector2 point, const Engine::Camera* camera,
                                    std::vector<Engine::Visual*>& out) {
    for (const Engine::Ref<UIRaycastReceiver>& entry : UIGraphicRegistry::GetGraphicsForCanvas(&surface)) {
        UIRaycastReceiver* receiver = entry.Get();
        if (receiver == nullptr || receiver->Culled() || receiver->Depth() == -1) continue;
        Engine::Visual* target = receiver->Target();
        if (target == nullptr || !target->IsActiveAndEnabled()) continue;
        if (!target->Hit(point, camera) || !Engine::GroupsBlockRaycasts(*target)) continue;
        out.push_back(target);
    }
}

} // namespace Vexo::UI
