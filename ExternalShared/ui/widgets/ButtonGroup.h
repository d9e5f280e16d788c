#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/collections/LoopingIndex.h"

#include <vector>

namespace Vexo::UI {

// Keyboard-style selection in a row of buttons: left and right walk the row (wrapping round),
// and something is always selected while the group is on.
class ButtonGroup : public Engine::Behaviour {
public:
    ButtonGroup() = default;
    ButtonGroup(const ButtonGroup&) = default;
    ~ButtonGroup() override;

    int DefaultSelection = 0;
    bool EnableTouchDevice = false;

    // Records the object's button as the current one; the group becomes the last used.
    void Select(Engine::SceneObject* object);
    // Selects the current button, waiting a frame at a time while the event system is busy.
    void Refresh();
    static void SetActiveLast();
    static ButtonGroup* lastInstance();

    int CurrentSelection() const { return currentSelection; }
    const std::vector<Engine::Ref<Engine::PushButton>>& Buttons();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void SelectCurrent();

    Engine::FreshOnCopy<LoopingIndex> currentSelection;
    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::PushButton>>> m_container;
    Engine::FreshOnCopy<bool> built_;
    Engine::FreshOnCopy<bool> selectionCoroutine;
};

} // namespace Vexo::UI
