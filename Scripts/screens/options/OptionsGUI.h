#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "Scripts/screens/IGUI.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Quabb::UI {

class BasePanelGUI;
class IFragment;
class ScrollableHeaderGUI;

// The options window: a row of tabs over four pages (settings, skin, accessory, background).
// Every choice goes straight into the saved record, whose change events the game follows; the
// page shown last is shown first the next time.
class OptionsGUI : public VexoSingleton<OptionsGUI>, public IGUI {
public:
    static constexpr std::string_view TypeName = "OptionsGUI";
    static constexpr std::string_view TemplatePath = "GUI/OptionsGUI";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.LoadFromPrefab = true,
                                                                                 .PrefabName = TemplatePath};

    Engine::Ref<BasePanelGUI> BasePanel;
    Engine::Ref<ScrollableHeaderGUI> ScrollableHeader;
    std::vector<Engine::Ref<Engine::SceneObject>> Fragments;

    static inline int LastSelectedIndex = 0;

    OptionsGUI() = default;
    OptionsGUI(const OptionsGUI&) = default;

    void Show() override;
    void Hide() override;
    void Initialize();
    void SetSelected(int i);
    void OnClose();
    void SetOnClose(std::function<void()> action) { OnCloseAction = std::move(action); }

    // The page components, in tab order.
    const std::vector<IFragment*>& Pages();

    void OnSingletonInitComplete() override;

protected:
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<std::vector<IFragment*>> m_IFragments;
    Engine::FreshOnCopy<std::function<void()>> OnCloseAction;
    Engine::FreshOnCopy<bool> isInitialized;
};

} // namespace Quabb::UI
