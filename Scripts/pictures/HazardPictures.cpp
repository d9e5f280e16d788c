/*
 * Paints the hazard sprites in memory, pixel by pixel, instead of loading them. Each Make function
 * composes signed-distance shapes, fills them onto a Canvas from back to front, and turns the
 * finished canvas into a texture and a sprite. The public getters go through a cache that runs a
 * Make function when its sprite does not exist yet or is gone. Coordinates are canvas pixels with
 * y growing upwards, so the order of fills and the pixel numbers together decide the look.
 */
#include "Scripts/pictures/HazardPictures.h"

#include "Engine/core/Color.h"
#include "Engine/core/Math.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Quabb {

namespace {

// A small canvas of straight-alpha colours; shapes are signed distances in pixels (negative
// inside), and a pixel is covered by how far inside its centre lies.
class Canvas {
public:
    using Shape = std::function<float(float, float)>;

    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}

    // Fills the shape with `colour`, or with `shade(x, y)` when given; `outline` wide in `line`.
    void Fill(const Shape& shape, Engine::Color colour, float outline = 0.0f, Engine::Color line = {},
              const std::function<Engine::Color(float, float)>& shade = {}) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                // Shapes are sampled at the pixel's centre, hence the half.
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                const float d = shape(px, py);
                // Gives a soft edge one pixel wide: d = -0.5 or less covers fully, d = 0 covers
                // half, and d = 0.5 or more is skipped.
                const float cover = Engine::Math::ClampUnit(0.5f - d);
                if (cover <= 0.0f) continue;
                Engine::Color c = shade ? shade(px, py) : colour;
                if (outline > 0.0f) {
                    // The outline eats inwards, so it never enlarges the shape. With an outline of
                    // 2, d = -1 is pure line colour, d = -2 an even mix, and d = -2.5 or deeper
                    // pure fill.
                    const float inner = Engine::Math::ClampUnit(0.5f - (d + outline));
                    c = Lerp(line, c, inner);
                }
                Blend(x, y, c, cover);
            }
        }
    }

    Engine::Texture* ToTexture(const char* name) const {
        Engine::Texture* texture = Engine::Texture::Create(width_, height_, name);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                texture->SetPixel(x, y, pixels_[Index(x, y)]);
        texture->SetFilter(Engine::Sampling::Smooth);
        return texture;
    }

    // Blends alpha along with the colour and does not clamp t; Fill passes a value already held to
    // 0..1.
    static Engine::Color Lerp(Engine::Color a, Engine::Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

private:
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }
    // Lays a colour over the pixel with straight alpha. Over an opaque pixel, a = 0.5 gives an
    // even mix with alpha 1; over a fully clear one the result is the new colour itself, so the
    // clear pixel's hidden colour does not bleed in.
    void Blend(int x, int y, Engine::Color c, float cover) {
        Engine::Color& p = pixels_[Index(x, y)];
        const float a = c.a * cover;
        const float out = a + p.a * (1.0f - a);
        // Both layers are fully clear, and the mix below would divide by zero.
        if (out <= 0.0f) return;
        auto mix = [&](float s, float d) { return (s * a + d * p.a * (1.0f - a)) / out; };
        p = Engine::Color(mix(c.r, p.r), mix(c.g, p.g), mix(c.b, p.b), out);
    }

    int width_;
    int height_;
    std::vector<Engine::Color> pixels_;
};

Canvas::Shape Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
Canvas::Shape Ellipse(float cx, float cy, float rx, float ry) {
    // Close enough to a distance for soft edges at these sizes.
    return [=](float x, float y) {
        // k is 1 on the rim, and scaling by the smaller radius turns it into rough pixels. For
        // radii 23 and 7, one pixel beyond the long end gives 1/23 * 7, about 0.3 instead of 1, so
        // soft edges and outlines come out wider there.
        const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
        return (k - 1.0f) * std::min(rx, ry);
    };
}
Canvas::Shape Box(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        // The box is shrunk by the radius here and grown back by the final subtraction, which
        // rounds the corners. For Box(0, 0, 10, 10, 2), the point (12, 5) gives qx = 4 and a
        // distance of 2, and the centre gives -5. Keep the radius within half the shorter side, or
        // the ends are pulled in.
        const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
        const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}
// The nearer shape wins, so an outlined fill runs around the joined figure. The parts are captured
// by value, which lets callers pass temporaries.
Canvas::Shape Union(Canvas::Shape a, Canvas::Shape b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
// Inside means inside a and outside b. The cut edge counts as a border too, so it gets its own
// outline.
Canvas::Shape Cut(Canvas::Shape a, Canvas::Shape b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// Lighter towards the top of [y0, y1], darker towards the bottom (texture rows grow upwards).
std::function<Engine::Color(float, float)> Lit(Engine::Color c, float y0, float y1) {
    return [=](float, float y) {
        // Rows outside the range keep the end values, and y0 must differ from y1. The factor runs
        // from 0.75 to 1.2, so a channel of 0.42 goes from 0.315 to 0.504; bright channels are
        // capped at 1.
        const float t = Engine::Math::ClampUnit((y - y0) / (y1 - y0));
        const float k = 0.75f + 0.45f * t;
        return Engine::Color(std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a);
    };
}

// Sets alpha to 1 whatever the input had, so a translucent colour comes back opaque.
Engine::Color Dark(Engine::Color c, float by = 0.45f) { return {c.r * by, c.g * by, c.b * by, 1.0f}; }

// One picture per host: a fresh host has no assets, so the cache follows its Ref.
template <Engine::Sprite* (*Make)()> Engine::Sprite* Cached() {
    // Make is a template argument, so each picture has a slot of its own.
    static Engine::Ref<Engine::Sprite> slot;
    if (Engine::Sprite* live = slot.Get()) return live;
    slot = Make();
    return slot.Get();
}

// Pass the canvas's own width and height as w and h, since the sprite's rectangle is built from
// them and not read from the canvas.
Engine::Sprite* SpriteOf(const Canvas& canvas, const char* name, int w, int h, Engine::Vector2 pivot,
                         float ppu) {
    return Engine::Sprite::Create(
        canvas.ToTexture(name), Engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), pivot, ppu);
}

Engine::Sprite* MakeTurretHead() {
    constexpr int n = 64;
    Canvas c(n, n);
    const Engine::Color steel(0.42f, 0.46f, 0.50f), light(1.0f, 0.35f, 0.32f);
    // The barrel points down at the field.
    c.Fill(Box(25, 2, 39, 30, 3), steel, 2.0f, Dark(steel), Lit(Dark(steel, 0.8f), 2, 30));
    c.Fill(Box(21, 2, 43, 9, 2), Dark(steel, 0.7f), 2.0f, Dark(steel));
    // The circle is cut flat at y = 22. The dome hides the barrel's top, which reaches to 30, and
    // the band drawn next hides the flat edge, so these fills must keep their order.
    const Canvas::Shape dome = Cut(Circle(32, 30, 26), Box(0, 0, 64, 22, 0));
    c.Fill(dome, steel, 2.5f, Dark(steel), Lit(steel, 22, 56));
    c.Fill(Box(6, 20, 58, 28, 3), Dark(steel, 0.75f), 2.0f, Dark(steel));
    // The glowing sensor eye and a glint.
    c.Fill(Circle(32, 38, 9), Engine::Color(light.r, light.g, light.b, 0.35f));
    c.Fill(Circle(32, 38, 6), light, 1.5f, Dark(light, 0.5f));
    c.Fill(Circle(30, 40, 2), Engine::Color(1, 0.9f, 0.9f));
    c.Fill(Ellipse(20, 46, 6, 3), Engine::Color(1, 1, 1, 0.45f));
    return SpriteOf(c, "TurretHead", n, n, {0.5f, 0.5f}, 64.0f);
}

Engine::Sprite* MakeBolt() {
    constexpr int w = 48, h = 16;
    Canvas c(w, h);
    // Largest and faintest first: each smaller, more solid ellipse goes on top, so the glow does
    // not veil the bright core.
    c.Fill(Ellipse(24, 8, 23, 7), Engine::Color(1.0f, 0.45f, 0.1f, 0.35f));
    c.Fill(Ellipse(24, 8, 19, 4.5f), Engine::Color(1.0f, 0.55f, 0.15f, 0.9f));
    c.Fill(Ellipse(24, 8, 14, 2.2f), Engine::Color(1.0f, 0.95f, 0.75f));
    return SpriteOf(c, "Bolt", w, h, {0.5f, 0.5f}, 80.0f);
}

Engine::Sprite* MakeSpark() {
    constexpr int n = 48;
    Canvas c(n, n);
    c.Fill(Circle(24, 24, 20), Engine::Color(1.0f, 0.6f, 0.2f, 0.25f));
    const Canvas::Shape star = [](float x, float y) {
        const float dx = x - 24, dy = y - 24;
        const float a = std::atan2(dy, dx);
        // |cos(4a)| peaks eight times in a turn, giving eight points. The radius runs from 8 in
        // the valleys to 21 at the tips, which still fits the 24 pixels around the centre, and the
        // sixth power makes the points narrow.
        const float r = 8.0f + 13.0f * std::pow(std::fabs(std::cos(a * 4.0f)), 6.0f);
        return std::hypot(dx, dy) - r;
    };
    c.Fill(star, Engine::Color(1.0f, 0.7f, 0.2f), 2.0f, Engine::Color(1.0f, 0.4f, 0.1f));
    c.Fill(Circle(24, 24, 6), Engine::Color(1.0f, 1.0f, 0.9f));
    return SpriteOf(c, "Spark", n, n, {0.5f, 0.5f}, 64.0f);
}

Engine::Sprite* MakeRotor() {
    constexpr int w = 64, h = 16;
    Canvas c(w, h);
    const Engine::Color blade(0.86f, 0.9f, 0.92f), hub(0.88f, 0.44f, 0.33f);
    // The blades meet at x = 32, under the hub, and lie evenly about the centre pivot, so the
    // rotor turns without wobbling.
    c.Fill(Union(Ellipse(17, 8, 15, 4.5f), Ellipse(47, 8, 15, 4.5f)), blade, 1.5f, Dark(blade, 0.5f),
           Lit(blade, 3, 13));
    c.Fill(Box(26, 2, 38, 14, 4), hub, 1.5f, Dark(hub, 0.5f), Lit(hub, 2, 14));
    return SpriteOf(c, "Rotor", w, h, {0.5f, 0.5f}, 64.0f);
}

Engine::Sprite* MakeFanHousing() {
    constexpr int w = 64, h = 24;
    Canvas c(w, h);
    const Engine::Color metal(0.55f, 0.6f, 0.65f);
    c.Fill(Box(3, 1, 61, 14, 4), metal, 2.0f, Dark(metal), Lit(metal, 1, 14));
    // Five dark slots centred at x = 12, 22, 32, 42 and 52, all within the housing's 3 to 61.
    for (int i = 0; i < 5; ++i) {
        const float x = 12.0f + static_cast<float>(i) * 10.0f;
        c.Fill(Box(x - 2, 4, x + 2, 11, 1.5f), Dark(metal, 0.35f));
    }
    // The shaft the rotor turns on.
    c.Fill(Box(29, 12, 35, 23, 1.5f), Dark(metal, 0.7f), 1.5f, Dark(metal, 0.4f));
    // The pivot is at the middle of the bottom edge, so the housing stands on its origin.
    return SpriteOf(c, "FanHousing", w, h, {0.5f, 0.0f}, 64.0f);
}

Engine::Sprite* MakeStone() {
    constexpr int n = 32;
    Canvas c(n, n);
    const Engine::Color stone(0.66f, 0.63f, 0.58f);
    c.Fill(Box(1, 1, 31, 31, 4), stone, 2.0f, Dark(stone, 0.45f), Lit(stone, 1, 31));
    // A few worn marks so the wall does not look tiled.
    c.Fill(Ellipse(10, 21, 4, 2), Engine::Color(1, 1, 1, 0.18f));
    c.Fill(Ellipse(21, 9, 5, 1.5f), Engine::Color(0, 0, 0, 0.15f));
    return SpriteOf(c, "Stone", n, n, {0.5f, 0.5f}, 64.0f);
}

Engine::Sprite* MakeMine() {
    constexpr int w = 40, h = 24;
    Canvas c(w, h);
    const Engine::Color shell(0.28f, 0.28f, 0.3f), light(1.0f, 0.25f, 0.2f);
    // The prongs go first so the dome covers their feet. The middle one shows about 4 pixels above
    // the dome, which peaks at y = 16; the outer ones show more because the dome falls away.
    for (float x : {9.0f, 20.0f, 31.0f})
        c.Fill(Box(x - 1.5f, 6, x + 1.5f, 20, 1), Dark(shell, 0.8f));
    const Canvas::Shape dome = Cut(Ellipse(20, 3, 15, 13), Box(0, -10, 40, 2, 0));
    c.Fill(dome, shell, 2.0f, Dark(shell, 0.5f), Lit(shell, 2, 16));
    c.Fill(Box(3, 1, 37, 5, 2), Dark(shell, 0.8f), 1.5f, Dark(shell, 0.5f));
    c.Fill(Circle(20, 11, 4.5f), Engine::Color(light.r, light.g, light.b, 0.4f));
    c.Fill(Circle(20, 11, 3), light);
    c.Fill(Circle(19, 12, 1), Engine::Color(1, 0.9f, 0.9f));
    // The pivot lies one pixel up in the 24 rows, at the bottom of the base plate, so the mine
    // rests on its origin without the empty row lifting it.
    return SpriteOf(c, "Mine", w, h, {0.5f, 1.0f / 24.0f}, 80.0f);
}

} // namespace

// The Make function named here is the cache's key; two getters naming the same one would share a
// sprite.
Engine::Sprite* HazardPictures::TurretHead() { return Cached<MakeTurretHead>(); }
Engine::Sprite* HazardPictures::Bolt() { return Cached<MakeBolt>(); }
Engine::Sprite* HazardPictures::Spark() { return Cached<MakeSpark>(); }
Engine::Sprite* HazardPictures::Rotor() { return Cached<MakeRotor>(); }
Engine::Sprite* HazardPictures::FanHousing() { return Cached<MakeFanHousing>(); }
Engine::Sprite* HazardPictures::Stone() { return Cached<MakeStone>(); }
Engine::Sprite* HazardPictures::Mine() { return Cached<MakeMine>(); }

} // namespace Quabb
