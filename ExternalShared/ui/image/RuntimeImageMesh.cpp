/*
 * Computes vertex positions and uvs for an image and appends them to a vertex stream as quads.
 * Build empties the stream and picks a helper by type; the helper derives a position rectangle and
 * a uv rectangle, cuts them where a fill applies, and ends in AddQuad. Trimming matters
 * throughout: the uv rectangle covers just the stored part of the sprite, so positions are inset
 * by the trimmed margin to keep the picture in place. Nothing is kept between calls, so the result
 * depends on the arguments alone.
 */
#include "ExternalShared/ui/image/RuntimeImageMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vexo::UI {

namespace {

using Engine::Vector2;
using Engine::Vector4;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Corners must come in the order bottom left, top left, top right, bottom right. The two triangles
// share the diagonal from corner 0 to corner 2, and the radial cuts rely on the same numbering.
void AddQuad(Engine::VertexStream& stream, const Vector2 (&xy)[4], const Vector2 (&uv)[4], Engine::Color32 color) {
    const int first = stream.VertexCount();
    for (int i = 0; i < 4; ++i) stream.AddVertex({xy[i].x, xy[i].y, 0.0f}, color, uv[i]);
    stream.AddTriangle(first, first + 1, first + 2);
    stream.AddTriangle(first + 2, first + 3, first);
}

void AddQuad(Engine::VertexStream& stream, Vector2 a, Vector2 b, Vector2 uvA, Vector2 uvB, Engine::Color32 color) {
    const Vector2 xy[4] = {{a.x, a.y}, {a.x, b.y}, {b.x, b.y}, {b.x, a.y}};
    const Vector2 uv[4] = {{uvA.x, uvA.y}, {uvA.x, uvB.y}, {uvB.x, uvB.y}, {uvB.x, uvA.y}};
    AddQuad(stream, xy, uv, color);
}

// Margins trimmed from the sprite as left, bottom, right, top, in pixels. textureRect is an offset
// inside rect: a sprite 100 wide with a stored part at x 10 and width 70 gives 10 on the left and
// 20 on the right.
Vector4 Padding(const RuntimeImageMesh::Picture& p) {
    const Engine::Rect& r = p.rect;
    const Engine::Rect& t = p.textureRect;
    return {t.x, t.y, r.width - t.width - t.x, r.height - t.height - t.y};
}

Vector4 OuterUv(Engine::Rect uv) { return {uv.XMin(), uv.YMin(), uv.XMax(), uv.YMax()}; }

void SimpleMesh(Engine::VertexStream& stream, const RuntimeImageMesh::Picture& picture, Engine::Rect uvRect,
                Engine::Rect rect, Vector2 pivot, bool preserveAspect, Engine::Color32 color) {
    const Vector4 v = RuntimeImageMesh::DrawingDimensions(picture, rect, pivot, preserveAspect);
    const Vector4 o = OuterUv(uvRect);
    AddQuad(stream, {v.x, v.y}, {v.z, v.w}, {o.x, o.y}, {o.z, o.w}, color);
}

bool HasBorder(const RuntimeImageMesh::Picture& p) {
    return p.border.x != 0.0f || p.border.y != 0.0f || p.border.z != 0.0f || p.border.w != 0.0f;
}

// The columns x0..x3, rows y0..y3 and their uvs of a nine-slice.
struct Slices {
    // Index 0 and 3 are the outer edges, 1 and 2 the border lines; s goes with x and t with y.
    float x[4], y[4], s[4], t[4];
};

// Positions are worked out relative to the rectangle's corner, with pixel sizes divided by ppu,
// which therefore must not be zero. The uvs use the unscaled border, so a shrunken border still
// shows its whole texture strip.
Slices NineSlice(const RuntimeImageMesh::Picture& picture, Engine::Rect uvRect, Engine::Rect R, float ppu) {
    const Vector4 p = Padding(picture);
    const Vector4 b = picture.border;
    Vector4 a{b.x / ppu, b.y / ppu, b.z / ppu, b.w / ppu};
    // Borders larger than the rectangle shrink in proportion on that axis.
    const float sumX = a.x + a.z, sumY = a.y + a.w;
    // For a width of 40 and borders of 30 and 50, k is 0.5 and they become 15 and 25. Both inner
    // lines then land at 15, leaving the middle column without width instead of letting the
    // borders cross.
    if (sumX > R.width && sumX != 0.0f) {
        const float k = R.width / sumX;
        a.x *= k;
        a.z *= k;
    }
    if (sumY > R.height && sumY != 0.0f) {
        const float k = R.height / sumY;
        a.y *= k;
        a.w *= k;
    }
    Slices sl{};
    sl.x[0] = p.x / ppu;
    sl.x[1] = a.x;
    sl.x[2] = R.width - a.z;
    sl.x[3] = R.width - p.z / ppu;
    sl.y[0] = p.y / ppu;
    sl.y[1] = a.y;
    sl.y[2] = R.height - a.w;
    sl.y[3] = R.height - p.w / ppu;
    for (int i = 0; i < 4; ++i) {
        sl.x[i] += R.x;
        sl.y[i] += R.y;
    }
    const Vector4 o = OuterUv(uvRect);
    const float uw = uvRect.width, uh = uvRect.height;
    const Engine::Rect& T = picture.textureRect;
    // A stored part without size would divide by zero below, so 1 stands in as the divisor.
    const float tw = T.width != 0.0f ? T.width : 1.0f;
    const float th = T.height != 0.0f ? T.height : 1.0f;
    // The uv edges the untrimmed sprite would have, because borders are measured from there. With
    // uv 0 to 1, a stored width of 80, left padding 10 and left border 30, e.x is -0.125 and the
    // border line falls at 0.25, which is (30 - 10) / 80.
    const Vector4 e{o.x - uw * p.x / tw, o.y - uh * p.y / th, o.z + uw * p.z / tw, o.w + uh * p.w / th};
    sl.s[0] = o.x;
    sl.s[3] = o.z;
    sl.t[0] = o.y;
    sl.t[3] = o.w;
    sl.s[1] = e.x + uw * b.x / tw;
    sl.t[1] = e.y + uh * b.y / th;
    sl.s[2] = e.z - uw * b.z / tw;
    sl.t[2] = e.w - uh * b.w / th;
    return sl;
}

void SlicedMesh(Engine::VertexStream& stream, const RuntimeImageMesh::Picture& picture, Engine::Rect uvRect,
                Engine::Rect rect, Vector2 pivot, const RuntimeImageMesh::Settings& settings) {
    // Without borders there is nothing to slice, so the picture is stretched as one quad; the
    // aspect setting is not applied on this path.
    if (!HasBorder(picture)) {
        SimpleMesh(stream, picture, uvRect, rect, pivot, false, settings.color);
        return;
    }
    const Slices sl = NineSlice(picture, uvRect, rect, settings.pixelsPerUnit);
    stream.Clear();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!settings.fillCenter && i == 1 && j == 1) continue;
            AddQuad(stream, {sl.x[i], sl.y[j]}, {sl.x[i + 1], sl.y[j + 1]}, {sl.s[i], sl.t[j]},
                    {sl.s[i + 1], sl.t[j + 1]}, settings.color);
        }
    }
}

// Fills along x whatever fillMethod says. The cut is written back into the shared slices, so the
// first row of a column moves its edge and the later rows find it already at X and are not cut
// twice.
void FilledSlicedMesh(Engine::VertexStream& stream, const RuntimeImageMesh::Picture& picture, Engine::Rect uvRect,
                      Engine::Rect rect, Vector2 pivot, const RuntimeImageMesh::Settings& settings) {
    if (!HasBorder(picture)) {
        SimpleMesh(stream, picture, uvRect, rect, pivot, false, settings.color);
        return;
    }
    Slices sl = NineSlice(picture, uvRect, rect, settings.pixelsPerUnit);
    stream.Clear();
    const float amount = settings.fillAmount;
    const bool fromRight = settings.fillOrigin == 1;
    // Origin 1 keeps the part right of X, growing leftwards with the amount, like the plain
    // horizontal fill from the right.
    const float X = fromRight ? sl.x[3] - (sl.x[3] - sl.x[0]) * amount : sl.x[0] + (sl.x[3] - sl.x[0]) * amount;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!settings.fillCenter && i == 1 && j == 1) continue;
            const float xi = sl.x[i], xj = sl.x[i + 1];
            if (fromRight) {
                if (xj < X) continue;
                if (xi < X) {
                    // An outer column is cropped, its uv cut by the same share as its width. The
                    // middle column keeps its whole uv span and is squeezed instead.
                    if (i != 1 && xj != xi) sl.s[i] = sl.s[i] + (sl.s[i + 1] - sl.s[i]) * (X - xi) / (xj - xi);
                    sl.x[i] = X;
                }
            } else {
                // With columns at 0, 20, 80 and 100 and an amount of 0.3, X is 30: the first
                // column stays whole, the second ends at 30 and the third collapses to no width.
                if (xi > X) continue;
                if (xj > X) {
                    if (i != 1 && xj != xi) sl.s[i + 1] = sl.s[i] + (sl.s[i + 1] - sl.s[i]) * (X - xi) / (xj - xi);
                    sl.x[i + 1] = X;
                }
            }
            AddQuad(stream, {sl.x[i], sl.y[j]}, {sl.x[i + 1], sl.y[j + 1]}, {sl.s[i], sl.t[j]},
                    {sl.s[i + 1], sl.t[j + 1]}, settings.color);
        }
    }
}

// Straight fills shorten one quad; radial fills split the picture into one, two or four pieces and
// let RadialCut trim each. An amount below 0.001 leaves the stream empty.
void FilledMesh(Engine::VertexStream& stream, const RuntimeImageMesh::Picture& picture, Engine::Rect uvRect,
                Engine::Rect rect, Vector2 pivot, const RuntimeImageMesh::Settings& settings) {
    stream.Clear();
    const float amount = settings.fillAmount;
    if (amount < 0.001f) return;
    Vector4 v = RuntimeImageMesh::DrawingDimensions(picture, rect, pivot, settings.preserveAspect);
    Vector4 t = OuterUv(uvRect);
    const int method = settings.fillMethod;
    if (method == RuntimeImageMesh::Horizontal || method == RuntimeImageMesh::Vertical) {
        const bool horizontal = method == RuntimeImageMesh::Horizontal;
        // References to the chosen axis let one piece of code crop both directions. Position and
        // uv lose the same share, so the picture is cut off and not squashed.
        float& vMin = horizontal ? v.x : v.y;
        float& vMax = horizontal ? v.z : v.w;
        float& tMin = horizontal ? t.x : t.y;
        float& tMax = horizontal ? t.z : t.w;
        const float fill = (tMax - tMin) * amount;
        if (settings.fillOrigin == 1) {
            vMin = vMax - (vMax - vMin) * amount;
            tMin = tMax - fill;
        } else {
            vMax = vMin + (vMax - vMin) * amount;
            tMax = tMin + fill;
        }
    }
    Vector2 xy[4] = {{v.x, v.y}, {v.x, v.w}, {v.z, v.w}, {v.z, v.y}};
    Vector2 uv[4] = {{t.x, t.y}, {t.x, t.w}, {t.z, t.w}, {t.z, t.y}};
    // The straight fills are finished at this point, and a full radial fill is simply the whole
    // quad.
    if (amount >= 1.0f || method == RuntimeImageMesh::Horizontal || method == RuntimeImageMesh::Vertical) {
        AddQuad(stream, xy, uv, settings.color);
        return;
    }
    const bool clockwise = settings.fillClockwise;
    const int origin = settings.fillOrigin;
    // Builds the quad of one piece from fractions of the whole, for positions and uvs alike, in
    // the corner order RadialCut expects.
    auto corner = [&](float fx0, float fy0, float fx1, float fy1, Vector2 (&cx)[4], Vector2 (&cu)[4]) {
        const float fx[4] = {fx0, fx0, fx1, fx1};
        const float fy[4] = {fy0, fy1, fy1, fy0};
        for (int k = 0; k < 4; ++k) {
            cx[k] = {Lerp(v.x, v.z, fx[k]), Lerp(v.y, v.w, fy[k])};
            cu[k] = {Lerp(t.x, t.z, fx[k]), Lerp(t.y, t.w, fy[k])};
        }
    };
    if (method == RuntimeImageMesh::Radial90) {
        if (RuntimeImageMesh::RadialCut(xy, uv, amount, clockwise, origin)) AddQuad(stream, xy, uv, settings.color);
        return;
    }
    if (method == RuntimeImageMesh::Radial180) {
        for (int side = 0; side < 2; ++side) {
            // Origins 0 and 2 split the picture left and right, 1 and 3 top and bottom. This flag
            // swaps the halves for origins 2 and 3, so that side 0 is the half a clockwise fill
            // enters first.
            const int even = origin > 1 ? 1 : 0;
            float fx0, fx1, fy0, fy1;
            if (origin == 0 || origin == 2) {
                fy0 = 0.0f;
                fy1 = 1.0f;
                fx0 = side == even ? 0.0f : 0.5f;
                fx1 = side == even ? 0.5f : 1.0f;
            } else {
                fx0 = 0.0f;
                fx1 = 1.0f;
                fy0 = side == even ? 0.5f : 0.0f;
                fy1 = side == even ? 1.0f : 0.5f;
            }
            Vector2 cx[4], cu[4];
            corner(fx0, fy0, fx1, fy1, cx, cu);
            // Each half takes its share in turn: clockwise at 0.75, side 0 gets 1 and side 1 gets
            // 0.5; counterclockwise the order is reversed.
            const float part = clockwise ? Clamp01(2.0f * amount - static_cast<float>(side))
                                         : Clamp01(2.0f * amount - static_cast<float>(1 - side));
            // The corner is the one at the middle of the origin edge, shared by both halves. For
            // origin 0 that is corner 3 of the left half and corner 0 of the right half, both at
            // the bottom centre.
            if (RuntimeImageMesh::RadialCut(cx, cu, part, clockwise, (side + origin + 3) % 4))
                AddQuad(stream, cx, cu, settings.color);
        }
        return;
    }
    if (method == RuntimeImageMesh::Radial360) {
        for (int c = 0; c < 4; ++c) {
            // Quarters are numbered like quad corners: bottom left, top left, top right, bottom
            // right.
            const float fx0 = c < 2 ? 0.0f : 0.5f, fx1 = c < 2 ? 0.5f : 1.0f;
            const float fy0 = (c == 0 || c == 3) ? 0.0f : 0.5f, fy1 = (c == 0 || c == 3) ? 0.5f : 1.0f;
            Vector2 cx[4], cu[4];
            corner(fx0, fy0, fx1, fy1, cx, cu);
            const int turn = (c + origin) % 4;
            // Clockwise from origin 0 at 0.6, 4 * 0.6 is 2.4, so the quarters get 1, 1, 0.4 and 0.
            // The last one is dropped by RadialCut.
            const float part = clockwise ? Clamp01(4.0f * amount - static_cast<float>(turn))
                                         : Clamp01(4.0f * amount - static_cast<float>(3 - turn));
            // The corner opposite the quarter's own number is the one touching the picture's
            // centre, around which the fill turns.
            if (RuntimeImageMesh::RadialCut(cx, cu, part, clockwise, (c + 2) % 4)) AddQuad(stream, cx, cu, settings.color);
        }
    }
}

// Moves corners onto the ray that leaves `corner` at the given angle, measured from the horizontal
// edge. With invert the part beside the vertical edge stays, otherwise the part beside the
// horizontal one. Only proportions are used, so the same cosine and sine fit positions and uvs.
void CutCorners(Vector2 (&xy)[4], float cos, float sin, bool invert, int corner) {
    const int i0 = corner, i1 = (corner + 1) % 4, i2 = (corner + 2) % 4, i3 = (corner + 3) % 4;
    float c = cos, s = sin;
    // From an odd corner the next corner lies along x, from an even one along y, so the neighbours
    // swap roles.
    if ((corner & 1) == 1) {
        // Dividing by the larger of the two puts the end of the ray exactly on the far edge of the
        // quad.
        if (s > c) {
            c /= s;
            s = 1.0f;
            if (invert) {
                xy[i1].x = Lerp(xy[i0].x, xy[i2].x, c);
                xy[i2].x = xy[i1].x;
            }
        } else if (c > s) {
            s /= c;
            c = 1.0f;
            if (!invert) {
                xy[i2].y = Lerp(xy[i0].y, xy[i2].y, s);
                xy[i3].y = xy[i2].y;
            }
        } else {
            c = s = 1.0f;
        }
        if (!invert) {
            xy[i3].x = Lerp(xy[i0].x, xy[i2].x, c);
        } else {
            xy[i1].y = Lerp(xy[i0].y, xy[i2].y, s);
        }
    } else {
        if (c > s) {
            s /= c;
            c = 1.0f;
            if (!invert) {
                xy[i1].y = Lerp(xy[i0].y, xy[i2].y, s);
                xy[i2].y = xy[i1].y;
            }
        } else if (s > c) {
            c /= s;
            s = 1.0f;
            if (invert) {
                xy[i2].x = Lerp(xy[i0].x, xy[i2].x, c);
                xy[i3].x = xy[i2].x;
            }
        } else {
            c = s = 1.0f;
        }
        // The steps above changed the other axis only, so corner i2 still holds the value this
        // interpolation needs.
        if (invert) {
            xy[i3].y = Lerp(xy[i0].y, xy[i2].y, s);
        } else {
            xy[i1].x = Lerp(xy[i0].x, xy[i2].x, c);
        }
    }
}

} // namespace

// Turns the trimmed margins into fractions of the sprite and applies them to the rectangle. A
// sprite without size counts as untrimmed and fills the rectangle.
Vector4 RuntimeImageMesh::DrawingDimensions(const Picture& picture, Engine::Rect R, Vector2 pivot,
                                            bool preserveAspect) {
    const Vector4 padding = Padding(picture);
    const Vector2 size{picture.rect.width, picture.rect.height};
    const float w = std::round(size.x), h = std::round(size.y);
    const Vector4 v = w != 0.0f && h != 0.0f
                          ? Vector4{padding.x / w, padding.y / h, (w - padding.z) / w, (h - padding.w) / h}
                          : Vector4{0.0f, 0.0f, 1.0f, 1.0f};
    // The longer side is shortened and the pivot shares out the space left over: a square sprite
    // in a 200 by 100 rectangle becomes 100 wide and, with pivot 0.5, moves right by 50.
    if (preserveAspect && size.x != 0.0f && size.y != 0.0f && R.height != 0.0f) {
        const float aspect = size.x / size.y;
        if (aspect <= R.width / R.height) {
            const float old = R.width;
            R.width = R.height * aspect;
            R.x += (old - R.width) * pivot.x;
        } else {
            const float old = R.height;
            R.height = R.width / aspect;
            R.y += (old - R.height) * pivot.y;
        }
    }
    return {R.x + R.width * v.x, R.y + R.height * v.y, R.x + R.width * v.z, R.y + R.height * v.w};
}

// Both corner lists are changed in place. For corner 0 of a unit quad with invert and fill 0.25,
// the angle is 67.5 degrees and corners 2 and 3 meet at about (0.414, 1), leaving a triangle
// beside the left edge.
bool RuntimeImageMesh::RadialCut(Vector2 (&xy)[4], Vector2 (&uv)[4], float fill, bool invert, int corner) {
    if (fill < 0.001f) return false;
    // Neighbouring corners mirror each other, so a constant turning direction needs the opposite
    // side kept at odd corners.
    if ((corner & 1) == 1) invert = !invert;
    if (!invert && fill > 0.999f) return true;
    float angle = Clamp01(fill);
    if (invert) angle = 1.0f - angle;
    angle *= std::numbers::pi_v<float> * 0.5f;
    const float c = std::cos(angle), s = std::sin(angle);
    CutCorners(xy, c, s, invert, corner);
    CutCorners(uv, c, s, invert, corner);
    return true;
}

// The stream is cleared first, so a missing picture or an unknown type gives an empty mesh, not
// the previous one.
void RuntimeImageMesh::Build(Engine::VertexStream& stream, const Picture* picture, Engine::Rect uvRect,
                             Engine::Rect rect, Vector2 pivot, const Settings& settings) {
    stream.Clear();
    if (picture == nullptr) return;
    switch (settings.type) {
    case Simple: SimpleMesh(stream, *picture, uvRect, rect, pivot, settings.preserveAspect, settings.color); break;
    // Tiled is drawn exactly like Sliced: the middle is stretched, not repeated.
    case Sliced:
    case Tiled: SlicedMesh(stream, *picture, uvRect, rect, pivot, settings); break;
    case Filled:
        if (settings.fillSliced) {
            FilledSlicedMesh(stream, *picture, uvRect, rect, pivot, settings);
        } else {
            FilledMesh(stream, *picture, uvRect, rect, pivot, settings);
        }
        break;
    default: break;
    }
}

} // namespace Vexo::UI
