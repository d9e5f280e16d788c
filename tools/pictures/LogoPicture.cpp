/*
 * Draws the logo pictures: a glowing backdrop, a dark screen for scene changes, and the title word
 * in coloured letters. DrawLogo picks one by variant and returns false, before painting anything,
 * for an unknown name or a font that cannot be loaded. For the title it turns each character into
 * a distance field with stb_truetype, adds up the advances to centre the word, places the fields
 * as Shapes and paints them in layers. From then on the letters can be grown, cut and filled like
 * any other Shape.
 */
#include "tools/pictures/Drawers.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Pictures {

using namespace Parts;

namespace {

// A glyph's signed distance field from the font, as a shape placed with its origin at
// (x, baseline) and turned by `turn` around its centre.
struct GlyphField {
    // Size of the field in pixels and the offset of its top left corner from the pen position on
    // the baseline.
    int width = 0, height = 0, xoff = 0, yoff = 0;
    float scale = 1; // field units per pixel
    // Rows of width bytes from the top, 128 on the letter's edge and higher inside. It stays empty
    // for characters with nothing to draw, such as a space.
    std::vector<unsigned char> field;

    Shape At(float x, float baseline, float turn) const {
        const float x0 = x + static_cast<float>(xoff), y0 = baseline + static_cast<float>(yoff);
        const float cx = x0 + static_cast<float>(width) / 2, cy = y0 + static_cast<float>(height) / 2;
        // The shape gets its own copy of the field, shared between copies of the lambda, so it
        // stays valid after this GlyphField is gone.
        auto data = std::make_shared<std::vector<unsigned char>>(field);
        const int w = width, h = height;
        const float k = scale;
        Shape shape{[=](float px, float py) {
                        // Samples sit at pixel centres, so px = x0 + 0.5 falls exactly on the
                        // first one.
                        const float fx = px - x0 - 0.5f, fy = py - y0 - 0.5f;
                        // Outside the samples the answer is a flat 64 pixels, farther than the
                        // field can express (128 / 5 = 25.6), so it counts as well outside the
                        // letter.
                        if (fx < 0 || fy < 0 || fx > static_cast<float>(w - 1) || fy > static_cast<float>(h - 1)) return 64.0f;
                        // At the last sample fx is w - 1. Holding ix at w - 2 makes tx 1, and ix +
                        // 1 stays within the row.
                        const int ix = std::min(w - 2, static_cast<int>(fx)), iy = std::min(h - 2, static_cast<int>(fy));
                        const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
                        const auto v = [&](int xx, int yy) { return static_cast<float>((*data)[static_cast<std::size_t>(yy * w + xx)]); };
                        const float top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
                        const float bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
                        const float value = top + (bottom - top) * ty;
                        // Turns a byte into a distance that is negative inside. With 5 units per
                        // pixel, 128 gives 0, 178 gives -10 and 8 gives 24.
                        return (128.0f - value) / k;
                    },
                    {x0, y0, x0 + static_cast<float>(width), y0 + static_cast<float>(height)}};
        return Rotate(shape, cx, cy, turn);
    }
};

// The logo scene's backdrop: a glow in the middle where the title stands, slow rays turning
// out from it, a few soft lights and a darker rim that keeps the eye in the centre.
void DrawBackdrop(Canvas& c, const Params& p) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Rgba centre = p.Colour("centre", "#9b7bf0");
    const Rgba rim = p.Colour("rim", "#2a1550");
    const Point middle{w * 0.5f, h * 0.44f};
    // The farthest corner is at most 0.56 of the diagonal from the middle, so 0.62 keeps the
    // gradient from running out inside the picture. At 1920 by 1080 the reach is about 1366 and
    // that corner about 1135 away.
    const float reach = std::sqrt(w * w + h * h) * 0.62f;
    const Shape all = RoundRect(0, 0, w, h, 0);
    c.Fill(all, Radial(middle, reach, centre, rim));

    constexpr int Rays = 18;
    // Stepping by two fills every other of the 18 sectors: nine rays of 20 degrees with equal
    // gaps. Their far corners lie at twice the reach, so the straight outer edges stay out of
    // view.
    for (int i = 0; i < Rays; i += 2) {
        const float a0 = 2 * Pi * static_cast<float>(i) / Rays + 0.12f;
        const float a1 = 2 * Pi * static_cast<float>(i + 1) / Rays + 0.12f;
        const Shape ray =
            Polygon({middle,
                     {middle.x + std::cos(a0) * reach * 2, middle.y + std::sin(a0) * reach * 2},
                     {middle.x + std::cos(a1) * reach * 2, middle.y + std::sin(a1) * reach * 2}});
        c.Fill(Intersect(ray, all), Radial(middle, reach, {1, 1, 1, 0.10f}, {1, 1, 1, 0.02f}));
    }

    // Soft round lights, as if out of focus behind the title.
    struct Light {
        // Position as a share of width and height, radius as a share of the height, and the
        // opacity at the centre.
        float x, y, r, a;
    };
    const Light lights[] = {{0.12f, 0.22f, 0.07f, 0.10f}, {0.86f, 0.18f, 0.05f, 0.12f},
                            {0.78f, 0.74f, 0.09f, 0.08f}, {0.20f, 0.78f, 0.05f, 0.10f},
                            {0.50f, 0.10f, 0.03f, 0.12f}, {0.93f, 0.52f, 0.04f, 0.09f},
                            {0.05f, 0.50f, 0.03f, 0.10f}, {0.62f, 0.90f, 0.04f, 0.08f}};
    for (const Light& light : lights) {
        const float r = light.r * h;
        c.Fill(Circle(light.x * w, light.y * h, r),
               Radial({light.x * w, light.y * h}, r, {1, 1, 1, light.a}, {1, 1, 1, light.a * 0.4f}));
    }
    // Comes last so that it darkens the rays and lights towards the edges too, while the middle
    // stays clear.
    c.Fill(all, Radial(middle, reach * 1.05f, {0, 0, 0, 0}, rim.WithAlpha(0.55f)));
}

// The screen between two scenes, stretched over it: a night blue, a little lighter in the
// middle, so the dark reads as part of the game and not as a missing picture.
void DrawDim(Canvas& c, const Params& p) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Rgba centre = p.Colour("centre", "#1c1036");
    const Rgba rim = p.Colour("rim", "#07040f");
    // Half the diagonal is the exact distance to the corners, so the rim colour is reached just
    // there.
    c.Fill(RoundRect(0, 0, w, h, 0),
           Radial({w * 0.5f, h * 0.5f}, std::sqrt(w * w + h * h) * 0.5f, centre, rim));
}

} // namespace

bool DrawLogo(Canvas& c, const std::string& variant, const Params& p) {
    if (variant == "Backdrop") {
        DrawBackdrop(c, p);
        return true;
    }
    if (variant == "Dim") {
        DrawDim(c, p);
        return true;
    }
    if (variant != "Title") return false;
    std::ifstream in(p.Text("font", ""), std::ios::binary);
    const std::vector<unsigned char> font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    stbtt_fontinfo info;
    // The emptiness test must come first, since the other calls read the data. The font info keeps
    // pointing into the vector, so it has to live until the last stb_truetype call.
    if (font.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0))) return false;

    const std::string text = p.Text("text", "Quabb");
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float pixelHeight = h * 0.78f;
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    // Padding is the room around a letter for its outline: at h = 400 the outline grows by 18 of
    // the 24 pixels. At 5 units per pixel the padding uses 120 of the 128 steps below the edge
    // value, so distances are not cut off before its border.
    constexpr int Padding = 24;
    constexpr float DistanceScale = 5.0f;

    // Lay the letters out first to centre the word.
    std::vector<GlyphField> glyphs;
    std::vector<float> xs;
    float pen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        GlyphField g;
        g.scale = DistanceScale;
        // The result is null for a character without an outline. Its entry is still stored below,
        // so it keeps its advance and glyphs and xs stay in step.
        unsigned char* field = stbtt_GetCodepointSDF(&info, scale, text[i], Padding, 128, DistanceScale, &g.width,
                                                     &g.height, &g.xoff, &g.yoff);
        if (field != nullptr) {
            g.field.assign(field, field + g.width * g.height);
            stbtt_FreeSDF(field, nullptr);
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, text[i], &advance, &bearing);
        xs.push_back(pen);
        // Advances are in font units, and scale turns them into pixels. The factor 0.94 sets the
        // letters slightly closer than the font does.
        pen += static_cast<float>(advance) * scale * 0.94f;
        glyphs.push_back(std::move(g));
    }
    // The pen now holds the width of the word: with w = 1000 and pen = 700 it starts at 150.
    const float start = (w - pen) / 2;
    const float baseline = h * 0.74f;
    const Rgba outline = p.Colour("outline", "#3b1f5c");
    const Rgba palette[] = {p.Colour("c1", "#ff9f43"), p.Colour("c2", "#4cd964"), p.Colour("c3", "#2ec4d6"),
                            p.Colour("c4", "#ff5e7e"), p.Colour("c5", "#8e6cef")};
    const float turns[] = {-0.10f, 0.07f, -0.05f, 0.08f, -0.06f};
    const float bounce[] = {0.0f, -0.04f, 0.02f, -0.05f, 0.01f};

    std::vector<Shape> letters;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].field.empty()) continue;
        // Tilt and bounce repeat every five characters, skipped ones included. A negative bounce
        // lifts the letter, since y grows downwards.
        letters.push_back(glyphs[i].At(start + xs[i], baseline + bounce[i % 5] * h, turns[i % 5]));
    }
    const float line = h * 0.045f;
    // Each layer is finished for the whole word before the next begins. Done letter by letter, the
    // outline of one would cover the face of its neighbour.
    for (const Shape& letter : letters) c.Shadow(Grow(letter, line), 0, h * 0.04f, h * 0.03f, {0.1f, 0.02f, 0.2f, 0.45f});
    for (const Shape& letter : letters) c.Fill(Grow(letter, line), outline);
    for (const Shape& letter : letters) c.Fill(Grow(letter, line * 0.45f), Solid({1, 1, 1, 1}));
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const Rgba face = palette[i % 5];
        // The box includes the padding around the letter, so the gradient starts 20 percent down,
        // and the gloss ends at 42 percent.
        const Box& box = letters[i].box;
        c.Fill(letters[i], Linear({0, box.y0 + (box.y1 - box.y0) * 0.2f}, face.Shade(0.3f), {0, box.y1}, face.Shade(-0.2f)));
        // A gloss on each letter's upper part.
        c.Fill(Intersect(Grow(letters[i], -line * 0.4f), RoundRect(0, 0, w, box.y0 + (box.y1 - box.y0) * 0.42f, 0)),
               Solid({1, 1, 1, 0.35f}));
    }
    return true;
}

} // namespace Pictures
