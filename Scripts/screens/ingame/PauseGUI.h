#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "Scripts/screens/IGUI.h"

#include <string_view>

namespace Engine {
class PushButton;
class RectangleTransform;
} // namespace Engine
namespace Vexo::UI {
class HerpElement;
}

namespace Quabb {
struct PauseButtonDefinition;
}

namespace Quabb::UI {

class PauseButtonPool;

// The panel over a paused or ended run: it stops the game's time and offers the buttons the
// situation allows (exit, restart, continue, revive). A tap only raises the pause-button event;
// the game controller carries it out.
class PauseGUI : public VexoSingleton<PauseGUI>, public IGUI {
public:
    static constexpr std::string_view TypeName = "PauseGUI";
    static constexpr std::string_view TemplatePath = "GUI/PauseGUI";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.LoadFromPrefab = true,
                                                                                 .PrefabName = TemplatePath};
    static constexpr float kButtonWidth = 300.0f;
    static constexpr float kBackgroundMargin = 50.0f;

    Engine::Ref<Vexo::UI::HerpElement> Herp;
    Engine::Ref<PauseButtonPool> Pool;
    Engine::Ref<Engine::RectangleTransform> BackgroundRT;
    Engine::Ref<Engine::PushButton> CloseButton;

    PauseGUI() = default;
    PauseGUI(const PauseGUI&) = default;

    void Show() override;
    void Hide() override;
    // Builds the row from the colour database's definitions and the run's flags.
    void Initialize();
    void OnCloseButtonClicked();
    // Whether a definition is shown now.
    static bool IsShown(const PauseButtonDefinition& definition);
    int ShownButtons() const { return shown_; }

    void OnSingletonInitComplete() override;

protected:
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<int> shown_;
};

} // namespace Quabb::UI
