/*
 * Draws rectangles, arcs and short texts on the CPU, straight into the pixels of a texture. Every
 * shape ends in Blend, which clips to the texture and mixes the colour in, so callers may pass
 * positions partly or fully outside. Text takes its glyphs from a font attached to the host and
 * shared by its sketches. The host and the target are held by reference and must outlive the
 * sketch.
 */
#include "Engine/services/ScreenSketch.h"

#include "Engine/core/Utf.h"
#include "Engine/loop/Host.h"
#include "Engine/render/Texture.h"
#include "Engine/ui/FontFace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

// One font per host for all sketches, read on first use. Its few sizes of short texts fit a
// small atlas; the interface's large one would cost memory for nothing.
constexpr int kSketchAtlasSize = 512;

struct SketchFont {
    explicit SketchFont(Host&) : face(FontFace::LoadDefault(kSketchAtlasSize)) {}
    FontFace face;
};

} // namespace

ScreenSketch::ScreenSketch(Host& host, Texture& target) : host_(host), target_(target) {}

int ScreenSketch::Width() const { return target_.Width(); }
int ScreenSketch::Height() const { return target_.Height(); }

void ScreenSketch::Blend(int x, int y, Color32 color, int coverage) {
    if (x < 0 || y < 0 || x >= target_.Width() || y >= target_.Height()) return;
    // Coverage from 0 to 255 scales the colour's own alpha: alpha 128 at coverage 128 gives 64.
    // Mixing 200 over 100 then yields (200 * 64 + 100 * 191) / 255 = 125. The stored alpha is 255,
    // so touched pixels end up opaque.
    const int alpha = color.a * coverage / 255;
    if (alpha <= 0) return;
    Color32& out = target_.Data()[static_cast<std::size_t>(y) * target_.Width() + x];
    const auto mix = [alpha](uint8_t under, uint8_t over) {
        return static_cast<uint8_t>((over * alpha + under * (255 - alpha)) / 255);
    };
    out = {mix(out.r, color.r), mix(out.g, color.g), mix(out.b, color.b), 255};
}

void ScreenSketch::FillRect(int x, int y, int width, int height, Color32 color) {
    // Clipping up front saves walking pixels that Blend would reject. With x = -5 and width 8 the
    // columns 0 to 2 remain; a zero or negative size leaves nothing.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + width, target_.Width()), y1 = std::min(y + height, target_.Height());
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px)
            Blend(px, py, color, 255);
}

void ScreenSketch::FrameRect(int x, int y, int width, int height, int thickness, Color32 color) {
    FillRect(x, y, width, thickness, color);
    FillRect(x, y + height - thickness, width, thickness, color);
    // The side bars leave out the corners, which the other two bars already cover; blending them
    // twice would show with a translucent colour. This holds while both sides are at least twice
    // the thickness.
    FillRect(x, y + thickness, thickness, height - 2 * thickness, color);
    FillRect(x + width - thickness, y + thickness, thickness, height - 2 * thickness, color);
}

void ScreenSketch::Arc(float centreX, float centreY, float radius, float thickness, float fromTurn,
                       float toTurn, Color32 color) {
    const float outer = radius + thickness * 0.5f;
    const float inner = radius - thickness * 0.5f;
    const int x0 = static_cast<int>(std::floor(centreX - outer)),
              x1 = static_cast<int>(std::ceil(centreX + outer));
    const int y0 = static_cast<int>(std::floor(centreY - outer)),
              y1 = static_cast<int>(std::ceil(centreY + outer));
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            const float dx = static_cast<float>(px) + 0.5f - centreX;
            const float dy = static_cast<float>(py) + 0.5f - centreY;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // A soft pixel at each edge of the ring.
            const float edge = std::min(distance - inner, outer - distance) + 0.5f;
            // With radius 10 and thickness 2 the ring spans 9 to 11. A pixel centre at distance
            // 11.25 gets -0.25 + 0.5 = 0.25, so coverage 63, while one at 10 gets 1.5, capped to
            // full.
            if (edge <= 0.0f) continue;
            // The swapped arguments put turn 0 at +y and 0.25 at +x; -x comes out as -0.25 and is
            // shifted to 0.75. As turns stay within 0 to 1, an arc across 0 takes two calls: from
            // 0.9 to 0.1 draws nothing.
            float turn = std::atan2(dx, dy) / (2.0f * std::numbers::pi_v<float>);
            if (turn < 0.0f) turn += 1.0f;
            if (turn < fromTurn || turn > toTurn) continue;
            Blend(px, py, color, static_cast<int>(std::min(edge, 1.0f) * 255.0f));
        }
    }
}

int ScreenSketch::TextWidth(std::string_view text, int pixelSize) {
    FontFace& face = host_.Attached<SketchFont>().face;
    float pen = 0.0f;
    for (std::size_t at = 0; at < text.size();)
        pen += face.Advance(Utf::DecodeNext(text, at), static_cast<float>(pixelSize));
    return static_cast<int>(std::ceil(pen));
}

int ScreenSketch::Text(int x, int y, std::string_view text, int pixelSize, Color32 color) {
    FontFace& face = host_.Attached<SketchFont>().face;
    float pen = static_cast<float>(x);
    for (std::size_t at = 0; at < text.size();) {
        const GlyphInfo& glyph = face.Glyph(Utf::DecodeNext(text, at), pixelSize);
        const Texture* atlas = face.Atlas();
        if (glyph.valid && glyph.width > 0.0f && atlas != nullptr) {
            const int width = static_cast<int>(glyph.width), height = static_cast<int>(glyph.height);
            // Adding 0.5 before the floor rounds to the nearest pixel: with offset 1, a pen at
            // 10.4 gives 11 and one at 10.6 gives 12. The pen itself keeps its fraction, so
            // rounding errors do not add up along the text.
            const int left = static_cast<int>(std::floor(pen + 0.5f + glyph.xOffset));
            const int bottom = y + static_cast<int>(glyph.yOffset);
            for (int py = 0; py < height; ++py) {
                for (int px = 0; px < width; ++px) {
                    const float u =
                        glyph.u0 + (glyph.u1 - glyph.u0) * (static_cast<float>(px) + 0.5f) / glyph.width;
                    const float v =
                        glyph.v0 + (glyph.v1 - glyph.v0) * (static_cast<float>(py) + 0.5f) / glyph.height;
                    // The atlas supplies just the coverage, through its alpha; the colour is the
                    // caller's.
                    Blend(left + px, bottom + py, color, atlas->SampleNearest(u, v).a);
                }
            }
        }
        // Outside the check above, so glyphs with nothing to draw still move the pen.
        pen += glyph.advance;
    }
    return static_cast<int>(std::ceil(pen)) - x;
}

void ScreenSketch::CentredText(int centreX, int y, std::string_view text, int pixelSize, Color32 color) {
    Text(centreX - TextWidth(text, pixelSize) / 2, y, text, pixelSize, color);
}

} // namespace Engine
