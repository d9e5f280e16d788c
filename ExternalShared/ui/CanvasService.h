#pragma once

#include "ExternalShared/ui/OverlayCanvas.h"

namespace Vexo::UI {

// The screens' way to a shared canvas: an overlay canvas by sort order and scaling rule.
class CanvasService {
public:
    static Engine::Surface* Get(int order, bool isWidthMatch = false, bool useRaycaster = true,
                                int width = OverlayCanvas::DEFAULT_WIDTH, int height = OverlayCanvas::DEFAULT_HEIGHT) {
        return OverlayCanvas::Get(order, isWidthMatch, useRaycaster, width, height);
    }
};

} // namespace Vexo::UI
