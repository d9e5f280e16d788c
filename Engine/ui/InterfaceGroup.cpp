/*
 * Each setter stores a changed value and notifies the rect watchers under this object, while Of
 * works out the combined result afresh by walking from an object up its parents. No combined value
 * is stored, so a watcher that needs the new effect has to call Of again.
 */
#include "Engine/ui/InterfaceGroup.h"

#include "Engine/objects/RectWatcher.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void InterfaceGroup::SetAlpha(float alpha) {
    // NaN and infinities become 1, which keeps the product in Of finite.
    alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
    if (alpha == alpha_) return;
    alpha_ = alpha;
    Changed();
}

void InterfaceGroup::SetInteractable(bool value) {
    if (value == interactable_) return;
    interactable_ = value;
    Changed();
}

void InterfaceGroup::SetBlocksRaycasts(bool value) {
    if (value == blocksRaycasts_) return;
    blocksRaycasts_ = value;
    Changed();
}

void InterfaceGroup::SetIgnoreParentGroups(bool value) {
    if (value == ignoreParentGroups_) return;
    ignoreParentGroups_ = value;
    Changed();
}

void InterfaceGroup::Changed() {
    if (HasAwoken()) NotifyWatchers(GetTransform(), &RectWatcher::OnGroupsChanged);
}

InterfaceGroup::Effect InterfaceGroup::Of(const SceneObject& object) {
    Effect effect;
    for (const Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent()) {
        const SceneObject& owner = at->Owner();
        bool stop = false;
        for (std::size_t i = 0; i < owner.ComponentCount(); ++i) {
            const auto* group = dynamic_cast<const InterfaceGroup*>(owner.ComponentAt(i));
            if (group == nullptr || !group->IsActiveAndEnabled()) continue;
            effect.alpha *= group->alpha_;
            effect.interactable = effect.interactable && group->interactable_;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts_;
            // The walk stops only after the whole object is read, so other enabled groups beside
            // the ignoring one still count. Alpha 0.5 here and 0.5 on the parent give 0.25, or 0.5
            // if this group ignores its parents.
            stop = stop || group->ignoreParentGroups_;
        }
        if (stop) break;
    }
    return effect;
}

} // namespace Engine
