#pragma once

#include "Engine/objects/Transform.h"
#include "Engine/ui/Surface.h"

namespace Vexo::UI {

// What the canvas providers make for a request: a copy of their template canvas (or a bare
// one) on the interface layer, under `parent`, in `mode`, with a scaler for the reference size
// (following the screen height when `isWidthMatch`) computed now, and a raycaster or none.
Engine::Surface* MakeProvidedCanvas(Engine::Surface* prefab, Engine::Transform& parent, Engine::SurfaceMode mode,
                                    int order, bool isWidthMatch, bool useRaycaster, int width, int height);

// Makes the shared event system when no event router exists yet.
void EnsureEventSystem();

} // namespace Vexo::UI
