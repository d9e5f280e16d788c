#include "tools/pictures/Drawers.h"

#include <algorithm>

namespace Pictures {

using namespace Parts;

namespace {

// A skin fills the whole picture with a rounded patch the character's body and hair are
// covered with: the chosen gradient, lit from the top left, with a few soft spots.
void Choice(Canvas& c, const Params& p) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float s = std::min(w, h) / 128.0f;
    const Rgba top = p.Colour("top", "#ffb86b");
    const Rgba bottom = p.Colour("bottom", "#ff9f43");
    const Shape patch = Ellipse(w / 2, h / 2, w / 2 - 5 * s, h / 2 - 5 * s);
    c.Outlined(patch, Linear({0, 0}, top.Shade(0.15f), {0, h}, bottom.Shade(-0.1f)), OutlineOf(bottom),
               5 * s);
    for (const Point spot : {Point{40, 78}, Point{84, 88}, Point{66, 58}, Point{96, 56}})
        c.Fill(Circle(spot.x * s, spot.y * s, 7 * s), Solid(top.Shade(0.3f)), 0.45f);
    Shine(c, 42 * s, 34 * s, 20 * s, 9 * s, -0.5f);
}

// Ice over the character after a death on ice: pale and see-through, cracked, with glints.
void Frozen(Canvas& c, const Params& p) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float s = std::min(w, h) / 128.0f;
    const Rgba ice = p.Colour("ice", "#bfefff");
    const Shape patch = Ellipse(w / 2, h / 2, w / 2 - 5 * s, h / 2 - 5 * s);
    c.Outlined(patch,
               Linear({0, 0}, ice.Shade(0.2f).WithAlpha(0.95f), {0, h}, ice.Shade(-0.15f).WithAlpha(0.9f)),
               ice.Shade(-0.45f), 5 * s);
    const Rgba crack = ice.Shade(-0.35f);
    c.Fill(Capsule(30 * s, 40 * s, 58 * s, 70 * s, 2 * s), Solid(crack));
    c.Fill(Capsule(58 * s, 70 * s, 52 * s, 100 * s, 2 * s), Solid(crack));
    c.Fill(Capsule(58 * s, 70 * s, 92 * s, 84 * s, 2 * s), Solid(crack));
    c.Fill(Capsule(92 * s, 84 * s, 104 * s, 62 * s, 1.6f * s), Solid(crack));
    Shine(c, 44 * s, 32 * s, 22 * s, 8 * s, -0.5f, 0.8f);
    for (const Point glint : {Point{86, 36}, Point{36, 92}})
        c.Fill(Star(glint.x * s, glint.y * s, 9 * s, 2.5f * s, 4, 0), Solid({1, 1, 1, 1}), 0.9f);
}

} // namespace

bool DrawSkin(Canvas& canvas, const std::string& variant, const Params& params) {
    if (variant == "Choice") {
        Choice(canvas, params);
        return true;
    }
    if (variant == "Frozen") {
        Frozen(canvas, params);
        return true;
    }
    return false;
}

} // namespace Pictures
