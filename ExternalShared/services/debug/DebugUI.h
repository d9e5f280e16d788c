#pragma once

#if QUABB_DEBUG_TOOLS

#include "Engine/objects/Ref.h"

#include <functional>
#include <string>

namespace Engine {
class Image;
class Label;
class PushButton;
class VisualRaycaster;
class RectangleTransform;
class SceneObject;
class Surface;
class Transform;
} // namespace Engine
namespace Vexo::UI {
class OptimizedCanvasScaler;
}

namespace Debugging {

// The parts of one test-overlay button.
struct ButtonInfo {
    Engine::Ref<Engine::Transform> Parent;
    Engine::Ref<Engine::SceneObject> ButtonObject;
    Engine::Ref<Engine::RectangleTransform> ButtonRectTransform;
    Engine::Ref<Engine::PushButton> Button;
    Engine::Ref<Engine::Image> ButtonImage;
    Engine::Ref<Engine::SceneObject> TextObject;
    Engine::Ref<Engine::RectangleTransform> TextRectTransform;
    Engine::Ref<Engine::Label> Text;
};

// A developer's overlay of test buttons above everything, kept across scene loads. Nothing
// in the game opens it; development builds only.
class DebugUI {
public:
    static constexpr int SortOrder = 32767;

    static DebugUI* Instance();
    // Once: makes the overlay and its two buttons.
    static void Initialize();
    void Create();
    void Show();
    void Hide();
    void CreateButton() {}

    Engine::Ref<Engine::SceneObject> MainGO;
    Engine::Ref<Engine::Surface> Canvas;
    Engine::Ref<Vexo::UI::OptimizedCanvasScaler> CanvasScaler;
    Engine::Ref<Engine::VisualRaycaster> GraphicRaycaster;
};

class DebugUILayout {
public:
    // A button anchored at the parent's top-left corner with a black label fitted over it;
    // a click runs `onClick` only.
    static ButtonInfo Button(Engine::Transform& parent, float width, float height, const std::string& label,
                             std::function<void()> onClick);
    static void ReleaseButton(ButtonInfo& info);
};

} // namespace Debugging

#endif
