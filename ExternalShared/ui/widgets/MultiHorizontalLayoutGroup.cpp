/*
 * Fills rows with copies of a template when the object awakes. Subclasses get each copy with its
 * row, column and running number before it is switched on.
 */
#include "ExternalShared/ui/widgets/MultiHorizontalLayoutGroup.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/Transform.h"

namespace Vexo::UI {

void MultiHorizontalLayoutGroup::RemapReferences(const Engine::CloneMap& map) {
    VexoBehaviour::RemapReferences(map);
    Template = map.Remap(Template.Get());
    for (Engine::Ref<Engine::LineLayout>& group : Groups) group = map.Remap(group.Get());
}

void MultiHorizontalLayoutGroup::VexoAwake() {
    VexoBehaviour::VexoAwake();
    Engine::SceneObject* source = Template.Get();
    if (source == nullptr) return;
    int counter = 0;
    // Counts without a matching group, or groups without a count, are ignored. With counts 2 and
    // 3, the second row's first copy gets row 1, column 0, counter 2.
    for (std::size_t r = 0; r < ElementsInRows.size() && r < Groups.size(); ++r) {
        Engine::LineLayout* group = Groups[r].Get();
        if (group == nullptr) continue;
        for (int c = 0; c < ElementsInRows[r]; ++c) {
            Engine::SceneObject* copy = Engine::Instantiate(*source);
            copy->GetTransform().SetParent(&group->GetTransform(), false);
            OnNewElement(*copy, static_cast<int>(r), c, counter++);
            copy->SetActive(true);
        }
        group->MarkLayoutChanged();
    }
}

} // namespace Vexo::UI
