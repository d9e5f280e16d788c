/*
 * Hands out camera-space canvases, reusing a live one where sort order and width match agree. Get
 * prunes dead records, searches the rest, and only then makes and records a new canvas.
 */
#include "ExternalShared/ui/ScreenSpaceCanvas.h"

namespace Vexo::UI {

Engine::Surface* ScreenSpaceCanvas::Get(int layer, bool isWidthMatch, bool useRaycaster, int width, int height) {
    // Comes before Instance() because the singleton is loaded from this template.
    EnsureTemplate();
    ScreenSpaceCanvas* provider = Instance();
    // Walking backwards keeps the indices still to visit valid after an erase.
    for (std::size_t i = canvases.size(); i-- > 0;) {
        if (canvases[i].Canvas.Get() == nullptr) canvases.erase(canvases.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const CanvasElement& element : canvases) {
        Engine::Surface* canvas = element.Canvas.Get();
        // The pruning above makes the null check unnecessary here.
        if (canvas->SortOrder() == layer && element.IsWidthMatch == isWidthMatch) return canvas;
    }
    Engine::Surface* canvas =
        MakeProvidedCanvas(provider->CanvasPrefab.Get(), provider->GetTransform(), Engine::SurfaceMode::CameraSpace,
                           layer, isWidthMatch, useRaycaster, width, height);
    CanvasElement record;
    record.Canvas = canvas;
    record.IsWidthMatch = isWidthMatch;
    canvases.push_back(record);
    return canvas;
}

Engine::Surface* ScreenSpaceCanvas::DefaultCanvas() {
    return Kept([] { return Get(1000, true, true); });
}

} // namespace Vexo::UI
