#pragma once

#include "ExternalShared/ui/OptimizedCanvasScaler.h"

namespace Vexo {

// A canvas scaler of atlas canvases: no per-frame work; the scaling is computed when the
// component is enabled and again only on request.
class RuntimeAtlasCanvasScaler : public Vexo::UI::OptimizedCanvasScaler {
public:
    RuntimeAtlasCanvasScaler() = default;
    RuntimeAtlasCanvasScaler(const RuntimeAtlasCanvasScaler&) = default;

    void Recalculate() { Handle(); }
};

} // namespace Vexo
