#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/routines/Routine.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/screens/menu/MenuFigureAccessories.h"

namespace Engine {
class StateAnimator;
}

namespace Quabb {

// The figure on the selected map button: it idles in a changing idle pose, plays its jump while
// the path moves it, and wears the chosen accessory.
class MenuSelectorPlayer : public Engine::Behaviour,
                           public IOnPlayerJumpTimeChangedListener,
                           public IAccessoriesIndexListener {
public:
    static constexpr float kIdleWait = 1.0f;

    Engine::Ref<Engine::StateAnimator> AnimatorComponent;
    AccessoryGroups Accessories;
    // The figure's jump parameter, shared with the game's character.
    int jumpTimeHash = 0;

    MenuSelectorPlayer();
    MenuSelectorPlayer(const MenuSelectorPlayer&) = default;

    static int IdleAnimHash();

    void OnPlayerJumpTimeChanged(float percentile) override;
    void OnAccessoriesIndexChanged(int to) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::Routine Idle();

    Engine::FreshOnCopy<Engine::RoutineHandle> routine_;
};

} // namespace Quabb
