#pragma once

#include "Engine/core/Matrix4x4.h"
#include "Engine/core/Vector4.h"
#include "Engine/render/DrawGeometry.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Material;
class Texture;

// A rectangle of whole target pixels: [x, x + width) by [y, y + height), from the bottom-left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What one target column reads of a texture row while an upright picture is filled: the
// wrapped texel (and its right neighbour with the bilinear weight towards it), and whether the
// column was proved to read them on every row of the triangle. The rasteriser's scratch.
// `run` counts the proved columns from this one on that read one texel after another, so an
// unfiltered picture drawn a texel a pixel is copied row by row.
struct ColumnRead {
    int32_t first = 0;
    int32_t second = 0;
    uint32_t weight = 0;
    uint32_t proved = 0;
    uint32_t run = 1;
};

// Our own triangle rasteriser over RGBA8 targets. Vertices go through `toClip` into clip
// space, are clipped against the near and far planes (and a guard band around the view),
// mapped into `viewport` and filled with pixel centres at half pixels, sub-pixel positions in
// 1/256 pixel and a fill rule that gives every pixel of a shared edge to exactly one triangle.
// Attributes are interpolated with perspective correction; the shader pass writes each pixel.
// Everything is integer or plain float arithmetic, so every machine gives the same bytes.
class Rasterizer {
public:
    struct Target {
        Texture* texture = nullptr;
        PixelRect viewport;
        // Pixels outside stay untouched; cut to the texture.
        PixelRect scissor;
    };

    // `source`, when given, replaces the material's main texture (full-target passes).
    // Without a material the engine's copy shader runs. uvs go through the main texture's
    // offset and scale.
    void Draw(const Target& target, const Matrix4x4& toClip, const DrawGeometry& geometry,
              const Material* material, int pass = 0, const Texture* source = nullptr);

    // The target pixels a draw is sure to overwrite whatever was under them: those inside an
    // upright quad that an engine pass copies, or blends with every texel and the tint opaque,
    // cut to the target's viewport and scissor. Empty for every other draw.
    PixelRect OverwrittenRect(const Target& target, const Matrix4x4& toClip, const DrawGeometry& geometry,
                              const Material* material, int pass = 0, const Texture* source = nullptr) const;

    // Pixels written since the rasteriser was made (benchmarks read it).
    std::size_t PixelsWritten() const { return pixelsWritten_; }

private:
    struct ClipVertex {
        Vector4 clip;
        float u, v;
        float r, g, b, a;
    };
    void DrawTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c);
    void DrawPolygon(std::size_t count);
    // The quad of triangles `first` (p q r) and `second` (a turn of p r s) as one rectangle when
    // it is upright and an engine pass draws it; false, drawing nothing, otherwise.
    bool DrawUpright(const uint32_t (&first)[3], const uint32_t (&second)[3], uint32_t s);

    // Per-draw state, set by Draw.
    const Target* target_ = nullptr;
    const void* pass_ = nullptr; // the draw's state, private to the source file
    std::size_t pixelsWritten_ = 0;

    std::vector<ClipVertex> vertices_;
    std::vector<ColumnRead> columns_;
    // Clipping scratch: a triangle clipped by six planes has at most nine corners.
    ClipVertex polygon_[2][16];
};

} // namespace Engine
