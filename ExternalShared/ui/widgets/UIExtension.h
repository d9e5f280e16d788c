#pragma once

namespace Engine {
class Transform;
}

namespace Vexo::UI {

class UIExtension {
public:
    // False when a group on `t`'s object or above is not interactable; the climb stops after
    // an object whose group is not interactable or ignores its parents.
    static bool IsCanvasGroupInteractable(const Engine::Transform& t);
};

} // namespace Vexo::UI
