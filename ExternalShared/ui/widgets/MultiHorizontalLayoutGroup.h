#pragma once

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/LineLayout.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

#include <vector>

namespace Vexo::UI {

// Rows of copies of a template: row r gets ElementsInRows[r] copies, laid out by that row's
// line layout. Subclasses fill each copy in OnNewElement.
class MultiHorizontalLayoutGroup : public VexoBehaviour {
public:
    MultiHorizontalLayoutGroup() = default;
    MultiHorizontalLayoutGroup(const MultiHorizontalLayoutGroup&) = default;

    Engine::Ref<Engine::SceneObject> Template;
    std::vector<Engine::Ref<Engine::LineLayout>> Groups;
    std::vector<int> ElementsInRows;

    // `counter` runs over every copy made, across the rows.
    virtual void OnNewElement(Engine::SceneObject& element, int row, int col, int counter) {
        (void)element, (void)row, (void)col, (void)counter;
    }

    void RemapReferences(const Engine::CloneMap& map) override;

protected:
    void VexoAwake() override;
};

} // namespace Vexo::UI
