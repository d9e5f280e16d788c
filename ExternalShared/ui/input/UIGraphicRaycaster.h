#pragma once

#include "Engine/ui/Raycaster.h"

#include <vector>

namespace Vexo::UI {

class UIRaycastReceiver;

// The raycaster of the provided canvases: it tests only the receivers registered for its
// canvas, not every visual drawn on it, deepest first.
class UIGraphicRaycaster : public Engine::VisualRaycaster {
public:
    UIGraphicRaycaster() = default;
    UIGraphicRaycaster(const UIGraphicRaycaster& other) : Engine::VisualRaycaster(other) {}

    bool ignoreReversedGraphics() const { return IgnoreReversed(); }
    void setIgnoreReversedGraphics(bool value) { SetIgnoreReversed(value); }

protected:
    void Candidates(Engine::Surface& surface, Engine::Vector2 point, const Engine::Camera* camera,
                    std::vector<Engine::Visual*>& out) override;
};

} // namespace Vexo::UI
