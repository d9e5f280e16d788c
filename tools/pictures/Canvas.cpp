/*
 * Software rasteriser for the picture tools. Shape functions build distance closures with a
 * bounding box, and the combinators wrap copies of those closures, so a finished shape does not
 * depend on its operands. Fill, Outlined and Shadow all end in FillSoft, which walks the box
 * clipped to the canvas, turns distance into coverage and hands the paint's colour to Blend.
 * Pixels are held as premultiplied floats, and At divides the alpha out again for Rgba8 and
 * WritePng. Later calls cover earlier ones, so call order is the stacking order. Coordinates are
 * in pixels with y growing downwards.
 */
#include "tools/pictures/Canvas.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Pictures {

namespace {
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float Length(float x, float y) { return std::sqrt(x * x + y * y); }
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
Box Merge(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
} // namespace

// Each pass reads one two-digit channel, three for "#rrggbb" and four with alpha; without alpha
// the preset 1 stays. "#ff8000" gives 1, 128/255 = 0.502 and 0. `out` is written only after the
// whole text has parsed, so a failure leaves it as it was.
bool Rgba::FromHex(const std::string& text, Rgba& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = Hex(text[1 + i * 2]);
        const int lo = Hex(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// The size of `amount` is the share of the target mixed in, and the target carries this colour's
// alpha so that it stays put. Red 1 with amount -0.25 becomes 1 + (0.1 - 1) * 0.25 = 0.775.
Rgba Rgba::Shade(float amount) const {
    // Shadows lean to a deep violet rather than black, so dark shades stay warm and lively.
    const Rgba target = amount > 0 ? Rgba{1, 1, 1, a} : Rgba{0.1f, 0.03f, 0.16f, a};
    return Mix(*this, target, std::fabs(amount));
}

Rgba Rgba::Mix(const Rgba& a, const Rgba& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Shape Circle(float cx, float cy, float radius) {
    return {[=](float x, float y) { return Length(x - cx, y - cy) - radius; },
            {cx - radius, cy - radius, cx + radius, cy + radius}};
}

// An estimate, not the true distance: zero on the edge and close near it. `k0` is 1 on the edge
// and `k1` scales the excess back to pixels; with both radii r it reduces to length - r. The
// centre would divide zero by zero, so the shorter radius is used there.
Shape Ellipse(float cx, float cy, float rx, float ry) {
    return {[=](float x, float y) {
                const float px = (x - cx) / rx;
                const float py = (y - cy) / ry;
                const float k0 = Length(px, py);
                const float k1 = Length(px / rx, py / ry);
                if (k1 == 0.0f) return -std::min(rx, ry);
                return k0 * (k0 - 1.0f) / k1;
            },
            {cx - rx, cy - ry, cx + rx, cy + ry}};
}

Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2;
    const float cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2;
    const float hy = (y1 - y0) / 2;
    radius = std::min(radius, std::min(hx, hy));
    return {[=](float x, float y) {
                // `q` is measured from the corner of the rectangle left after taking `radius` off
                // each side. For 100 x 40 with radius 10, the outer corner gives q = (10, 10) and
                // 14.14 - 10 = 4.14, outside the rounding.
                const float qx = std::fabs(x - cx) - hx + radius;
                const float qy = std::fabs(y - cy) - hy + radius;
                return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
            },
            {x0, y0, x1, y1}};
}

Shape Capsule(float ax, float ay, float bx, float by, float radius) {
    return {[=](float x, float y) {
                const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
                const float len2 = dx * dx + dy * dy;
                const float h = len2 > 0 ? Clamp01((px * dx + py * dy) / len2) : 0.0f;
                return Length(px - dx * h, py - dy * h) - radius;
            },
            Box{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)}.Grow(radius)};
}

// Needs at least one point, as the first one seeds the box. The closure gives the distance to the
// nearest edge, signed by whether the sample is inside; the corners may run either way round.
Shape Polygon(std::vector<Point> points) {
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Point& p : points) box = Merge(box, {p.x, p.y, p.x, p.y});
    return {[points = std::move(points)](float x, float y) {
                const std::size_t n = points.size();
                float best = (x - points[0].x) * (x - points[0].x) + (y - points[0].y) * (y - points[0].y);
                float sign = 1.0f;
                for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                    const float ex = points[j].x - points[i].x, ey = points[j].y - points[i].y;
                    const float wx = x - points[i].x, wy = y - points[i].y;
                    const float h = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
                    const float bx = wx - ex * h, by = wy - ey * h;
                    best = std::min(best, bx * bx + by * by);
                    // Flips the sign for each edge crossed by a level ray from the sample, an odd
                    // count meaning inside. Using >= at one end and < at the other keeps a ray
                    // through a corner from upsetting the count.
                    const bool c1 = y >= points[i].y, c2 = y < points[j].y, c3 = ex * wy > ey * wx;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
                }
                return sign * std::sqrt(best);
            },
            box};
}

// Outer and inner corners alternate, pi / points apart: 5 points give 10 corners at 36 degrees.
// The quarter turn taken off puts the first tip straight up when `turn` is 0.
Shape Star(float cx, float cy, float outer, float inner, int points, float turn) {
    std::vector<Point> corners;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = turn + static_cast<float>(i) * 3.14159265f / static_cast<float>(points) - 3.14159265f / 2;
        const float r = (i % 2 == 0) ? outer : inner;
        corners.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return Polygon(std::move(corners));
}

Shape Union(const Shape& a, const Shape& b) {
    return {[da = a.distance, db = b.distance](float x, float y) { return std::min(da(x, y), db(x, y)); },
            Merge(a.box, b.box)};
}

Shape Subtract(const Shape& a, const Shape& b) {
    return {[da = a.distance, db = b.distance](float x, float y) { return std::max(da(x, y), -db(x, y)); }, a.box};
}

// Outside a corner the larger distance falls short of the true one, so growing a cut shape keeps
// its cut corners sharp instead of rounding them.
Shape Intersect(const Shape& a, const Shape& b) {
    return {[da = a.distance, db = b.distance](float x, float y) { return std::max(da(x, y), db(x, y)); },
            Box{std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0), std::min(a.box.x1, b.box.x1),
                std::min(a.box.y1, b.box.y1)}};
}

Shape Grow(const Shape& shape, float by) {
    return {[d = shape.distance, by](float x, float y) { return d(x, y) - by; }, shape.box.Grow(std::max(by, 0.0f))};
}

Shape Move(const Shape& shape, float dx, float dy) {
    return {[d = shape.distance, dx, dy](float x, float y) { return d(x - dx, y - dy); },
            {shape.box.x0 + dx, shape.box.y0 + dy, shape.box.x1 + dx, shape.box.y1 + dy}};
}

Shape Rotate(const Shape& shape, float cx, float cy, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    // The rotated box's bound: its corners turned, then boxed again.
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Point& p : {Point{shape.box.x0, shape.box.y0}, Point{shape.box.x1, shape.box.y0},
                           Point{shape.box.x0, shape.box.y1}, Point{shape.box.x1, shape.box.y1}}) {
        const float x = cx + (p.x - cx) * c - (p.y - cy) * s;
        const float y = cy + (p.x - cx) * s + (p.y - cy) * c;
        box = Merge(box, {x, y, x, y});
    }
    // Samples are turned back by the opposite angle, so a positive angle turns the shape clockwise
    // on screen.
    return {[d = shape.distance, cx, cy, c, s](float x, float y) {
                const float px = x - cx, py = y - cy;
                return d(cx + px * c + py * s, cy - px * s + py * c);
            },
            box};
}

// The band is centred on the edge: a circle of radius 11 with width 3 covers radii 9.5 to 12.5.
Shape Ring(const Shape& shape, float width) {
    return {[d = shape.distance, width](float x, float y) { return std::fabs(d(x, y)) - width / 2; },
            shape.box.Grow(width)};
}

Paint Solid(Rgba colour) {
    return [colour](float, float) { return colour; };
}

Paint Linear(Point from, Rgba a, Point to, Rgba b) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
    return [=](float x, float y) { return Rgba::Mix(a, b, ((x - from.x) * dx + (y - from.y) * dy) / len2); };
}

Paint Radial(Point centre, float radius, Rgba inner, Rgba outer) {
    return [=](float x, float y) { return Rgba::Mix(inner, outer, Length(x - centre.x, y - centre.y) / radius); };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

// Source-over on premultiplied values, with no bounds check, so callers clip first. Opaque red at
// coverage 0.5 over opaque white gives red 0.5 + 0.5 = 1, green 0 + 0.5 and alpha 1.
void Canvas::Blend(int x, int y, const Rgba& colour, float coverage) {
    const float alpha = colour.a * coverage;
    if (alpha <= 0.0f) return;
    float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const float keep = 1.0f - alpha;
    p[0] = colour.r * alpha + p[0] * keep;
    p[1] = colour.g * alpha + p[1] * keep;
    p[2] = colour.b * alpha + p[2] * keep;
    p[3] = alpha + p[3] * keep;
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity) { FillSoft(shape, paint, opacity, 0.0f); }

void Canvas::FillSoft(const Shape& shape, const Paint& paint, float opacity, float softness) {
    // Coverage reaches past the edge by half a pixel, or by `softness`, so the box must grow or
    // the fade would be cut off.
    const Box box = shape.box.Grow(1.0f + softness);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.y0)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(box.x1)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(box.y1)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float d = shape.distance(px, py);
            float coverage;
            if (softness > 0.0f) {
                // Runs from 1 at `softness` inside to 0 at `softness` outside, then smoothed: with
                // softness 10 and d = 5, t is 0.25 and coverage 0.156.
                const float t = Clamp01((softness - d) / (2.0f * softness));
                coverage = t * t * (3.0f - 2.0f * t);
            } else {
                // A pixel centred on the edge is half covered; half a pixel either way makes it
                // full or empty.
                coverage = Clamp01(0.5f - d);
            }
            if (coverage > 0.0f) Blend(x, y, paint(px, py), coverage * opacity);
        }
    }
}

void Canvas::Outlined(const Shape& shape, const Paint& paint, Rgba outline, float width) {
    // The outline is a full silhouette under the shape, so a see-through paint would show it.
    Fill(Grow(shape, width), Solid(outline));
    Fill(shape, paint);
}

void Canvas::Shadow(const Shape& shape, float dx, float dy, float blur, Rgba colour) {
    FillSoft(Move(shape, dx, dy), Solid(colour), 1.0f, std::max(blur, 0.5f));
}

void Canvas::Draw(const Canvas& other, int x, int y) {
    for (int sy = 0; sy < other.height_; ++sy) {
        for (int sx = 0; sx < other.width_; ++sx) {
            const int tx = x + sx, ty = y + sy;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            const float* s = &other.pixels_[(static_cast<std::size_t>(sy) * other.width_ + sx) * 4];
            float* p = &pixels_[(static_cast<std::size_t>(ty) * width_ + tx) * 4];
            const float keep = 1.0f - s[3];
            // The source already has its alpha multiplied in, so it is added as is.
            for (int c = 0; c < 4; ++c) p[c] = s[c] + p[c] * keep;
        }
    }
}

Canvas Canvas::Scaled(int width, int height) const {
    Canvas out(width, height);
    const float fx = static_cast<float>(width_) / static_cast<float>(width);
    const float fy = static_cast<float>(height_) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx0 = static_cast<int>(static_cast<float>(x) * fx);
            const int sy0 = static_cast<int>(static_cast<float>(y) * fy);
            // Takes at least one source pixel, so enlarging repeats pixels. Shrinking 10 to 4
            // columns reads 0-1, 2-4, 5-6 and 7-9. Averaging premultiplied values keeps clear
            // pixels from tinting edges.
            const int sx1 = std::max(sx0 + 1, std::min(width_, static_cast<int>(static_cast<float>(x + 1) * fx)));
            const int sy1 = std::max(sy0 + 1, std::min(height_, static_cast<int>(static_cast<float>(y + 1) * fy)));
            float sum[4] = {0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy) {
                for (int sx = sx0; sx < sx1; ++sx) {
                    for (int c = 0; c < 4; ++c) sum[c] += pixels_[(static_cast<std::size_t>(sy) * width_ + sx) * 4 + c];
                }
            }
            const float n = static_cast<float>((sx1 - sx0) * (sy1 - sy0));
            for (int c = 0; c < 4; ++c) out.pixels_[(static_cast<std::size_t>(y) * width + x) * 4 + c] = sum[c] / n;
        }
    }
    return out;
}

Rgba Canvas::At(int x, int y) const {
    const float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // A clear pixel has no colour to recover, and its alpha of zero cannot be divided by.
    if (p[3] <= 0.0f) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<std::uint8_t> Canvas::Rgba8() const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Rgba c = At(x, y);
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * width_ + x) * 4];
            o[0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r) * 255.0f));
            o[1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g) * 255.0f));
            o[2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b) * 255.0f));
            o[3] = static_cast<std::uint8_t>(std::lround(Clamp01(c.a) * 255.0f));
        }
    }
    return out;
}

bool Canvas::WritePng(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = Rgba8();
    // Rows stored unfiltered: the game decodes them at half the cost of the writer's own
    // choice per row, and the drawn pictures come out no larger overall.
    stbi_write_force_png_filter = 0;
    // The row stride matches the unpadded rows from Rgba8.
    return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
}

} // namespace Pictures
