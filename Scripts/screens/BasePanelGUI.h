#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Label;
class PushButton;
class RectangleTransform;
class Transform;
} // namespace Engine
namespace Vexo::UI {
class HerpElement;
}

namespace Quabb::UI {

// The framed window used inside the larger panels: a title, a close button and a node that
// holds the window's content.
class BasePanelGUI : public Engine::Component {
public:
    // Declared for the templates; the window itself does not dim anything.
    static constexpr float FADE_START_ALPHA = 0.0f;
    static constexpr float FADE_END_ALPHA = 0.6f;

    Engine::Ref<Vexo::UI::HerpElement> Herp;
    Engine::Ref<Engine::Label> TitleText;
    Engine::Ref<Engine::PushButton> CloseButton;
    Engine::Ref<Engine::RectangleTransform> ChildNode;

    BasePanelGUI() = default;
    BasePanelGUI(const BasePanelGUI&) = default;

    void Show();
    void Hide();
    void ForceHide();
    void SetOnClickListener(std::function<void()> action) { onClick = std::move(action); }
    // Bound to the close button.
    void OnClick();
    void SetTitle(const std::string& title);
    void AddChildNode(Engine::Transform& t);
    // Takes every added node off its parent; the list is kept.
    void RemoveChildNodes();
    const std::vector<Engine::Ref<Engine::Transform>>& ChildNodes() const { return childNodes; }

protected:
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<std::function<void()>> onClick;
    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::Transform>>> childNodes;
};

} // namespace Quabb::UI
