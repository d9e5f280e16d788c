#pragma once

#include "Engine/core/Color32.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector4.h"
#include "Engine/ui/VertexStream.h"

namespace Vexo::UI {

// The meshes of the runtime image: a simple quad, a nine-slice, a filled shape (horizontal,
// vertical, radial 90 / 180 / 360) and a horizontally filled nine-slice, from a picture's
// sprite geometry and the uv rectangle it got.
class RuntimeImageMesh {
public:
    enum Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    struct Picture {
        // The sprite's rectangle and the stored (trimmed) part of it, in pixels.
        Engine::Rect rect;
        Engine::Rect textureRect;
        // Left, bottom, right, top, in pixels.
        Engine::Vector4 border;
    };

    struct Settings {
        int type = Simple;
        bool preserveAspect = false;
        bool fillCenter = true;
        int fillMethod = Radial360;
        float fillAmount = 1.0f;
        bool fillSliced = false;
        bool fillClockwise = true;
        int fillOrigin = 0;
        float pixelsPerUnit = 1.0f;
        Engine::Color32 color{255, 255, 255, 255};
    };

    // Without a picture the mesh is empty. `rect` is the graphic's rectangle, `pivot` its pivot.
    static void Build(Engine::VertexStream& stream, const Picture* picture, Engine::Rect uvRect, Engine::Rect rect,
                      Engine::Vector2 pivot, const Settings& settings);

    // (xMin, yMin, xMax, yMax) of the picture drawn into `rect`.
    static Engine::Vector4 DrawingDimensions(const Picture& picture, Engine::Rect rect, Engine::Vector2 pivot,
                                             bool preserveAspect);
    // Cuts a quad (corner lists in quad order) to a fill of the quarter turn from `corner`;
    // false when nothing is left.
    static bool RadialCut(Engine::Vector2 (&xy)[4], Engine::Vector2 (&uv)[4], float fill, bool invert, int corner);
};

} // namespace Vexo::UI
