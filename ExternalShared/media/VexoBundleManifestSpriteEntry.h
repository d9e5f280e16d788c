#pragma once

#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/core/Vector4.h"

#include <optional>
#include <vector>

namespace Vexo {

// Sprite geometry of a bundle picture, in pixels of the source picture. The stored pixels
// start at textureRect's (x, y) inside rect; `vertices` are in units around the pivot
// (pixel = vertex * pixelsPerUnit + pivot). A picture taken whole has no vertices or triangles.
class VexoBundleManifestSpriteEntry {
public:
    Engine::Rect rect;
    Engine::Rect textureRect;
    Engine::Vector2 pivot;
    float pixelsPerUnit = 0.0f;
    int extrude = 0;
    // 0 full rectangle, 1 tight outline.
    int meshType = 0;
    // Nine-slice borders: left, bottom, right, top.
    Engine::Vector4 border;
    std::optional<std::vector<Engine::Vector3>> vertices;
    std::optional<std::vector<int>> triangles;

    VexoBundleManifestSpriteEntry() = default;
};

} // namespace Vexo
