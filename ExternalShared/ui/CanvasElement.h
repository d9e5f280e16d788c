#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/ui/Surface.h"

namespace Vexo::UI {

// One provided canvas and the request it answers.
struct CanvasElement {
    Engine::Ref<Engine::Surface> Canvas;
    bool IsWidthMatch = false;
    bool UseRaycaster = false;
    int Width = 0;
    int Height = 0;
};

} // namespace Vexo::UI
