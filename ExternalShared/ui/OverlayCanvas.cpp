#include "ExternalShared/ui/OverlayCanvas.h"

namespace Vexo::UI {

Engine::Surface* OverlayCanvas::Get(int layer, bool isWidthMatch, bool useRaycaster, int width, int height) {
    EnsureTemplate();
    OverlayCanvas* provider = Instance();
    for (const CanvasElement& element : canvases) {
        Engine::Surface* canvas = element.Canvas.Get();
        // Matching reads the live sort order: a canvas whose order was changed elsewhere no
        // longer answers its old order.
        if (canvas != nullptr && canvas->SortOrder() == layer && element.IsWidthMatch == isWidthMatch &&
            element.UseRaycaster == useRaycaster && element.Width == width && element.Height == height)
            return canvas;
    }
    Engine::Surface* canvas =
        MakeProvidedCanvas(provider->CanvasPrefab.Get(), provider->GetTransform(), Engine::SurfaceMode::Overlay,
                           layer, isWidthMatch, useRaycaster, width, height);
    canvases.push_back({canvas, isWidthMatch, useRaycaster, width, height});
    return canvas;
}

Engine::Surface* OverlayCanvas::DefaultCanvas() {
    return Kept([] { return Get(0, true, true); });
}

} // namespace Vexo::UI
