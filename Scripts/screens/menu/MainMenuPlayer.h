#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/screens/menu/MenuFigureAccessories.h"

#include <string_view>
#include <vector>

namespace Engine {
class StateAnimator;
}

namespace Quabb {

// The figure of the options and endless panels: one variant per form on its own child, shown
// one at a time, standing, with the chosen accessory.
class MainMenuPlayer : public VexoSingleton<MainMenuPlayer>, public IAccessoriesIndexListener {
public:
    static constexpr std::string_view TypeName = "MainMenuPlayer";
    static constexpr std::string_view TemplatePath = "Other/MainMenuPlayer";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.LoadFromPrefab = true,
                                                                                 .PrefabName = TemplatePath};

    AccessoryGroups Accessories;
    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::StateAnimator>>> animators;
    Engine::FreshOnCopy<Engine::Ref<Engine::StateAnimator>> currentAnim;

    MainMenuPlayer() = default;
    MainMenuPlayer(const MainMenuPlayer&) = default;

    int currentAnimatorIndex() const { return _currentAnimatorIndex; }
    void currentAnimatorIndex(int value);
    // The next variant, wrapping to the first after the last.
    void OnFormChangeClick();

    void OnAccessoriesIndexChanged(int to) override;
    void VexoAwake() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<int> _currentAnimatorIndex;
};

} // namespace Quabb
