#pragma once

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
    ButtonGroup(const ButtonGroup& other)
        : Engine::Behaviour(other), DefaultSelection(other.DefaultSelection),
          EnableTouchDevice(other.EnableTouchDevice) {}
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

    LoopingIndex currentSelection;
    std::vector<Engine::Ref<Engine::PushButton>> m_container;
    bool built_ = false;
    // A selection waiting for the event system to finish the one it is making.
    bool selectionCoroutine = false;
};

} // namespace Vexo::UI
