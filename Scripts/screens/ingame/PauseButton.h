#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"
#include "ExternalShared/runtime/pools/ControlPoolingBehaviour.h"

#include <functional>
#include <string>

namespace Engine {
class Label;
class PushButton;
} // namespace Engine
namespace Vexo {
class VexoBundleObject;
}
namespace Vexo::UI {
class RuntimeImage;
}

namespace Quabb::UI {

// One button of the pause panel's row: an icon, a label and what a tap does.
class PauseButton : public Engine::Component {
public:
    Engine::Ref<Vexo::UI::RuntimeImage> Image;
    Engine::Ref<Engine::Label> ButtonText;
    Engine::Ref<Engine::PushButton> Button;

    PauseButton() = default;
    PauseButton(const PauseButton&) = default;

    // Once per button: the tap runs OnClick.
    void Initialize();
    void OnClick();
    void SetImage(const Vexo::VexoBundleObject& picture);
    void SetText(const std::string& text);
    void SetOnClickAction(std::function<void()> action) { onClick = std::move(action); }

protected:
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<std::function<void()>> onClick;
    Engine::FreshOnCopy<bool> isInitialized;
};

// The row's growing list of buttons, copied from the pool's template under the pool's object.
class PauseButtonPool : public ControlPoolingBehaviour<PauseButton> {
public:
    PauseButtonPool() = default;
    PauseButtonPool(const PauseButtonPool&) = default;

    void SetupControl(PauseButton* control) override;
    void HideAll();
};

} // namespace Quabb::UI
