/*
 * Paints hazards, effects and background layers, picked by variant name in DrawHazard and
 * DrawBackground, which return false for a name they do not know. The hazard painters place shapes
 * on a design grid, 32 units for Bullet and 128 across for the others, and multiply by the scale
 * they are given. The background painters work mostly in fractions of the canvas size. Order is
 * depth throughout: glows and shadows first, bodies next, highlights last. The clouds and hills
 * are built so that the left and right edges of the picture match.
 */
#include "tools/pictures/Drawers.h"

#include <cmath>
#include <vector>

namespace Pictures {

using namespace Parts;

namespace {

void Turret(Canvas& c, float s, const Params& p) {
    const Rgba steel = p.Colour("body", "#636e72");
    const Rgba light = p.Colour("light", "#ff7675");
    GroundShadow(c, 64 * s, 122 * s, 44 * s, 5 * s);
    // Barrel pointing left, where the character comes from.
    const Shape barrel = RoundRect(4 * s, 52 * s, 64 * s, 72 * s, 6 * s);
    // The barrel runs on to x 64, under the dome, which is painted later and hides its inner end.
    c.Outlined(barrel, Linear({0, 52 * s}, steel.Shade(0.35f), {0, 72 * s}, steel.Shade(-0.2f)), OutlineOf(steel), 4 * s);
    c.Outlined(RoundRect(2 * s, 48 * s, 14 * s, 76 * s, 4 * s), Solid(steel.Shade(-0.2f)), OutlineOf(steel), 4 * s);
    // The circle is cut flat at its centre line, y 84. The base painted next starts at 82 and
    // covers the cut.
    const Shape dome = Intersect(Circle(64 * s, 84 * s, 38 * s), RoundRect(20 * s, 40 * s, 108 * s, 84 * s, 0));
    c.Outlined(dome, Lit(steel, dome.box, 0.35f, -0.1f), OutlineOf(steel), 5 * s);
    const Shape base = RoundRect(18 * s, 82 * s, 110 * s, 120 * s, 8 * s);
    c.Outlined(base, Lit(steel.Shade(-0.15f), base.box), OutlineOf(steel), 5 * s);
    for (float x : {32.0f, 64.0f, 96.0f}) c.Fill(Circle(x * s, 101 * s, 4 * s), steel.Shade(-0.5f));
    // A glowing sensor eye.
    c.Shadow(Circle(70 * s, 64 * s, 9 * s), 0, 0, 8 * s, light.WithAlpha(0.8f));
    // The gradient's centre is 3 units up and left of the lens, which makes the eye look lit from
    // the same side as the body.
    c.Outlined(Circle(70 * s, 64 * s, 8 * s), Radial({67 * s, 61 * s}, 10 * s, {1, 0.9f, 0.9f, 1}, light), OutlineOf(steel), 3 * s);
    Shine(c, 48 * s, 56 * s, 10 * s, 5 * s, -0.5f, 0.5f);
}

void Bullet(Canvas& c, float s, const Params& p) {
    const Rgba core = p.Colour("body", "#ffa502");
    // Coordinates here are on the 32-unit grid, so the scale is four times what a 128-unit painter
    // would get for the same canvas.
    c.Shadow(Ellipse(16 * s, 16 * s, 12 * s, 8 * s), 0, 0, 5 * s, core.WithAlpha(0.6f));
    // A short trail behind the bullet (it flies left).
    c.Fill(Polygon({{16 * s, 10 * s}, {31 * s, 14 * s}, {31 * s, 18 * s}, {16 * s, 22 * s}}),
           Linear({16 * s, 0}, core.WithAlpha(0.8f), {31 * s, 0}, core.WithAlpha(0.0f)));
    // The body spans x 5 to 23 and goes over the trail's blunt start at 16, leaving the part that
    // fades out towards 31.
    c.Outlined(Ellipse(14 * s, 16 * s, 9 * s, 6.5f * s), Radial({11 * s, 13 * s}, 10 * s, {1, 1, 0.85f, 1}, core), OutlineOf(core), 2 * s);
}

void FanRotor(Canvas& c, float s, const Params& p) {
    const Rgba blade = p.Colour("body", "#dfe6e9");
    const Rgba hub = p.Colour("hub", "#e17055");
    // Three curved blades round the hub, each an ellipse swept a little.
    for (int i = 0; i < 3; ++i) {
        // The blades stand at 0, 120 and 240 degrees. Both turns below are about the hub's centre,
        // so each blade ends up at this angle plus 0.25 radians.
        const float a = static_cast<float>(i) * 2.0f * Pi / 3.0f;
        const Shape b = Rotate(Ellipse(64 * s, 30 * s, 20 * s, 32 * s), 64 * s, 64 * s, a);
        const Shape swept = Rotate(b, 64 * s, 64 * s, 0.25f);
        // The gradient is set in picture coordinates and does not turn with the blade, so all
        // three are lit from above.
        c.Outlined(swept, Linear({0, 0}, blade.Shade(0.3f), {0, 128 * s}, blade.Shade(-0.25f)), OutlineOf(blade), 4 * s);
    }
    // Painted last to cover the inner ends of the blades, which reach almost to the centre.
    c.Outlined(Circle(64 * s, 64 * s, 16 * s), Radial({60 * s, 60 * s}, 18 * s, hub.Shade(0.4f), hub), OutlineOf(hub), 4 * s);
    c.Fill(Circle(64 * s, 64 * s, 5 * s), OutlineOf(hub));
}

void Splash(Canvas& c, float s, const Params& p) {
    const Rgba water = p.Colour("body", "#48dbfb");
    const Rgba out = water.Shade(-0.45f);
    // A crown of water thrown up from the surface, with drops flying off.
    const Shape crown = Union(Ellipse(64 * s, 116 * s, 54 * s, 10 * s),
                              Polygon({{14 * s, 114 * s}, {24 * s, 70 * s}, {38 * s, 104 * s}, {50 * s, 50 * s}, {64 * s, 100 * s},
                                       {78 * s, 50 * s}, {90 * s, 104 * s}, {104 * s, 70 * s}, {114 * s, 114 * s}}));
    c.Outlined(Grow(crown, 2 * s), Linear({0, 50 * s}, water.Shade(0.5f), {0, 120 * s}, water), out, 4 * s);
    // The points are in grid units and are scaled where they are used. The topmost drop, at y 18,
    // is the one below the 25 limit and gets the smaller radius of 6, so its fill stays 12 units
    // from the top.
    for (const auto& d : {Point{24, 52}, Point{50, 30}, Point{78, 30}, Point{104, 52}, Point{64, 18}}) {
        const float r = (d.y < 25 ? 6.0f : 7.5f) * s;
        c.Outlined(Circle(d.x * s, d.y * s, r), Solid(water.Shade(0.35f)), out, 3 * s);
        c.Fill(Circle((d.x - 2) * s, (d.y - 2) * s, r * 0.35f), {1, 1, 1, 0.9f});
    }
    c.Fill(Ellipse(64 * s, 114 * s, 36 * s, 4 * s), {1, 1, 1, 0.5f});
}

// The finish flag: a pole with a gold knob and a chequered flag waving from its top.
void FinishFlag(Canvas& c, float s, const Params& p) {
    // The grid here is 128 wide but reaches down to y 252, so the picture should be about twice as
    // high as it is wide.
    const Rgba pole = p.Colour("pole", "#dfe6e9");
    const Rgba dark = p.Colour("dark", "#2d3436");
    const Rgba light = p.Colour("light", "#ffffff");
    const Rgba knob = p.Colour("knob", "#fed330");
    GroundShadow(c, 24 * s, 250 * s, 16 * s, 4 * s);
    const Shape staff = RoundRect(19 * s, 14 * s, 29 * s, 252 * s, 4 * s);
    c.Outlined(staff, Linear({19 * s, 0}, pole.Shade(0.3f), {29 * s, 0}, pole.Shade(-0.3f)), OutlineOf(pole), 3 * s);
    c.Outlined(Circle(24 * s, 12 * s, 9 * s), Radial({21 * s, 9 * s}, 10 * s, knob.Shade(0.5f), knob), OutlineOf(knob), 3 * s);
    // The cloth's top and bottom edges wave the same way, so the checks follow the folds.
    std::vector<Point> outline;
    constexpr int steps = 24;
    // Walks the top edge from left to right; the next loop walks the bottom edge back, so the
    // points form one closed outline that does not cross itself. The cloth spans x 28 to 120 and
    // carries one full wave of height 7: at step 6, x is 51 and the top edge is at 24 + 7 = 31.
    for (int i = 0; i <= steps; ++i) {
        const float x = 28.0f + 92.0f * static_cast<float>(i) / steps;
        outline.push_back({x * s, (24.0f + 7.0f * std::sin((x - 28.0f) / 92.0f * 2.0f * Pi)) * s});
    }
    for (int i = steps; i >= 0; --i) {
        const float x = 28.0f + 92.0f * static_cast<float>(i) / steps;
        outline.push_back({x * s, (96.0f + 7.0f * std::sin((x - 28.0f) / 92.0f * 2.0f * Pi)) * s});
    }
    const Shape cloth = Polygon(outline);
    c.Shadow(cloth, 3 * s, 4 * s, 5 * s, {0, 0, 0, 0.25f});
    c.Fill(cloth, Solid(light));
    constexpr int columns = 6, rows = 4;
    for (int col = 0; col < columns; ++col) {
        for (int row = 0; row < rows; ++row) {
            // Half of the squares are skipped and show the light cloth already painted beneath.
            if ((col + row) % 2 == 0) continue;
            const float x0 = 28.0f + 92.0f * col / columns, x1 = 28.0f + 92.0f * (col + 1) / columns;
            // Each check is sheared by the wave at its middle.
            const float wave = 7.0f * std::sin(((x0 + x1) / 2.0f - 28.0f) / 92.0f * 2.0f * Pi);
            // Each check is an upright rectangle 18 high that is moved as a whole. In column 0 the
            // middle is a twelfth of the way along, so the wave is 3.5 and row 1 runs from 45.5 to
            // 63.5.
            const float y0 = 24.0f + wave + 72.0f * row / rows, y1 = 24.0f + wave + 72.0f * (row + 1) / rows;
            // The moved rectangles do not follow the curved edges exactly, so the cloth clips
            // whatever sticks out.
            c.Fill(Intersect(cloth, RoundRect(x0 * s, y0 * s, x1 * s, y1 * s, 0)), Solid(dark));
        }
    }
    // Taking the shrunken cloth from the full one leaves a border 2.5 units wide. It follows the
    // checks so that they do not cover it.
    c.Fill(Subtract(cloth, Grow(cloth, -2.5f * s)), Solid(dark.Shade(-0.3f)));
    // A soft light across the folds.
    c.Fill(cloth, Linear({28 * s, 0}, {1, 1, 1, 0.18f}, {120 * s, 0}, {0, 0, 0, 0.12f}));
}

// The web that catches the character after a death on a web: rings of thread round a centre,
// held by spokes, each thread shadowed so it reads over any colour.
void WebCatch(Canvas& c, float s, const Params& p) {
    const Rgba thread = p.Colour("body", "#f1f2f6");
    const Rgba shadow{0.15f, 0.1f, 0.3f, 0.45f};
    const float cx = 64 * s, cy = 64 * s;
    // The whole shadow web is painted before any thread. Doing both for each thread in turn would
    // drop shadows onto threads already drawn.
    for (const bool under : {true, false}) {
        const float dy = under ? 1.5f * s : 0.0f;
        const Rgba colour = under ? shadow : thread.WithAlpha(0.92f);
        for (float r : {16.0f, 30.0f, 44.0f, 58.0f})
            c.Fill(Move(Ring(Circle(cx, cy, r * s), 2.2f * s), 0, dy), colour);
        for (int k = 0; k < 8; ++k) {
            // Eight spokes stand 45 degrees apart, tilted by 0.2 radians. They end at 62, past the
            // outer ring at 58 and just inside the picture's half width of 64.
            const float a = static_cast<float>(k) * Pi / 4.0f + 0.2f;
            c.Fill(
                Move(Capsule(cx, cy, cx + std::cos(a) * 62 * s, cy + std::sin(a) * 62 * s, 1.8f * s), 0, dy),
                colour);
        }
    }
}

void HitSpark(Canvas& c, float s, const Params& p) {
    const Rgba hot = p.Colour("body", "#ffb142");
    // The glow fades to nothing at 56 while its circle ends at 54, so hardly any colour is left to
    // show a rim.
    c.Fill(Circle(64 * s, 64 * s, 54 * s), Radial({64 * s, 64 * s}, 56 * s, hot.WithAlpha(0.45f), hot.WithAlpha(0.0f)));
    const Shape burst = Star(64 * s, 64 * s, 58 * s, 20 * s, 8, 0.2f);
    c.Outlined(burst, Radial({64 * s, 64 * s}, 50 * s, {1, 1, 0.9f, 1}, hot), hot.Shade(-0.25f), 4 * s);
    c.Fill(Circle(64 * s, 64 * s, 16 * s), {1, 1, 0.95f, 1});
}

void WallStone(Canvas& c, float s, const Params& p) {
    const Rgba stone = p.Colour("body", "#a8a29a");
    const Shape block = RoundRect(3 * s, 3 * s, 125 * s, 125 * s, 14 * s);
    c.Outlined(block, Lit(stone, block.box, 0.25f, -0.22f), OutlineOf(stone), 7 * s);
    // Worn marks so a wall of them does not look tiled.
    c.Fill(Ellipse(40 * s, 40 * s, 16 * s, 7 * s), {1, 1, 1, 0.2f});
    // Both marks are translucent, so the block's gradient shows through them.
    c.Fill(Capsule(70 * s, 88 * s, 100 * s, 96 * s, 3 * s), stone.Shade(-0.35f).WithAlpha(0.6f));
}

void Mine(Canvas& c, float s, const Params& p) {
    const Rgba shell = p.Colour("body", "#4b4b55");
    const Rgba light = p.Colour("light", "#ff4d4d");
    GroundShadow(c, 64 * s, 118 * s, 52 * s, 6 * s);
    for (float x : {30.0f, 64.0f, 98.0f})
        c.Fill(Capsule(x * s, 84 * s, x * s, 36 * s, 5 * s), shell.Shade(-0.3f));
    // The dome's top is at y 68, and even at the outer spikes it reaches up to about 80. It
    // therefore covers the lower ends of all three spikes, which start at 84. The plate painted
    // next hides the flat cut at 112.
    const Shape dome = Intersect(Ellipse(64 * s, 112 * s, 50 * s, 44 * s), RoundRect(0, 0, 128 * s, 112 * s, 0));
    c.Outlined(dome, Lit(shell, dome.box, 0.3f, -0.2f), OutlineOf(shell), 5 * s);
    c.Outlined(RoundRect(10 * s, 104 * s, 118 * s, 118 * s, 6 * s), Solid(shell.Shade(-0.2f)), OutlineOf(shell), 4 * s);
    c.Shadow(Circle(64 * s, 84 * s, 12 * s), 0, 0, 8 * s, light.WithAlpha(0.8f));
    c.Outlined(Circle(64 * s, 84 * s, 10 * s), Radial({60 * s, 80 * s}, 12 * s, {1, 0.9f, 0.9f, 1}, light), OutlineOf(shell), 3 * s);
    Shine(c, 44 * s, 86 * s, 10 * s, 5 * s, -0.5f, 0.45f);
}

// A horizon line of rolling hills that repeats every `period` pixels (the picture's width),
// so a parallax layer can scroll it without a seam.
float Hills(float x, float width, float base, float a1, float a2, float phase) {
    // One picture width is one full turn. The factors 2, 5 and 9 must stay whole numbers: each
    // wave then completes its cycles and the height at x = width equals that at 0, whatever the
    // phase.
    const float t = x / width * 2.0f * Pi;
    // Subtracting raises the crest, since y grows down. The hills stay within a1 + 1.5 * a2 of the
    // base; for HillsNear that is 0.23, so the crest lies between 0.39 and 0.85 of the height.
    return base - a1 * std::sin(t * 2.0f + phase) - a2 * std::sin(t * 5.0f + phase * 2.3f) -
           a2 * 0.5f * std::sin(t * 9.0f + phase);
}

Shape HillShape(float width, float height, float base, float a1, float a2, float phase) {
    // The function captures its numbers by value because the shape is used after this call
    // returns. Its result is negative below the crest, which is the side that gets filled.
    return {[=](float x, float y) {
                // Distance along y is enough for gentle slopes; scaled so edges stay crisp.
                return (Hills(x, width, base, a1, a2, phase) - y) * 0.85f;
            },
            {0, 0, width, height}};
}

// The sky's gradient alone, top to bottom.
void SkyGradient(Canvas& c, const Params& p) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    c.Fill(RoundRect(0, 0, w, h, 0),
           Linear({0, 0}, p.Colour("top", "#4aa8ff"), {0, h}, p.Colour("bottom", "#d6f1ff")));
}

void Sky(Canvas& c, const Params& p) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // Has to run first, as it covers the whole canvas and would hide the sun.
    SkyGradient(c, p);
    // A soft sun glow high up.
    c.Fill(RoundRect(0, 0, w, h, 0), Radial({w * 0.78f, h * 0.22f}, h * 0.6f, {1, 0.98f, 0.85f, 0.7f}, {1, 1, 1, 0}));
    c.Fill(Circle(w * 0.78f, h * 0.22f, h * 0.08f), Solid({1, 0.98f, 0.82f, 1}));
}

void Clouds(Canvas& c, const Params& p) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Rgba cloud = p.Colour("body", "#ffffff");
    // Puffs placed on a loop, each drawn also one width to the left and right so it wraps.
    const Point puffs[] = {{0.08f, 0.55f}, {0.34f, 0.35f}, {0.6f, 0.6f}, {0.83f, 0.4f}};
    for (const Point& puff : puffs) {
        // In a picture 512 by 256 the first puff reaches about 56 pixels past the left edge. Its
        // copy one width to the right starts at about 456 and supplies that missing part.
        for (float wrap : {-w, 0.0f, w}) {
            const float cx = puff.x * w + wrap, cy = puff.y * h, r = h * 0.2f;
            const Shape shape = Union(Union(Circle(cx - r * 1.1f, cy + r * 0.3f, r * 0.8f), Circle(cx, cy - r * 0.2f, r)),
                                      Union(Circle(cx + r * 1.1f, cy + r * 0.3f, r * 0.75f),
                                            RoundRect(cx - r * 1.9f, cy + r * 0.1f, cx + r * 1.85f, cy + r * 1.05f, r * 0.5f)));
            c.Shadow(shape, 0, r * 0.15f, r * 0.2f, {0.3f, 0.45f, 0.7f, 0.18f});
            c.Fill(shape, Linear({0, cy - r}, cloud, {0, cy + r}, cloud.Shade(-0.08f)));
        }
    }
}

void HillLayer(Canvas& c, const Params& p, float base, float a1, float a2, float phase, bool trees) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Rgba hill = p.Colour("body", "#78c850");
    // The base and wave heights arrive as fractions and become pixels here. The trees need the
    // same products again to find the crest.
    const Shape shape = HillShape(w, h, base * h, a1 * h, a2 * h, phase);
    c.Fill(shape, Linear({0, base * h - a1 * h}, hill.Shade(0.15f), {0, h}, hill.Shade(-0.25f)));
    // A lighter rim along the crest.
    c.Fill(Intersect(shape, Move(Grow(Subtract(RoundRect(0, 0, w, h, 0), shape), 0), 0, 6)), Solid(hill.Shade(0.3f)), 0.8f);
    if (!trees) return;
    const Rgba leaf = p.Colour("tree", "#3d9a3d");
    for (float t : {0.06f, 0.21f, 0.43f, 0.58f, 0.77f, 0.92f}) {
        const float x = t * w;
        // Uses the same arguments as the hill's shape, so each tree stands on the painted crest.
        // The trunk goes 4 pixels further down so that no gap shows on a slope.
        const float ground = Hills(x, w, base * h, a1 * h, a2 * h, phase);
        // Unlike the cloud puffs, a tree is drawn once with no wrapped copy, so it has to fit
        // inside the picture. Its crown reaches 1.3 r to the left, or about 0.12 of the height,
        // and the first tree has 0.06 of the width there.
        const float r = h * 0.09f;
        c.Fill(RoundRect(x - r * 0.18f, ground - r * 1.4f, x + r * 0.18f, ground + 4, r * 0.1f), Solid(leaf.Shade(-0.5f)));
        c.Outlined(Union(Circle(x, ground - r * 1.9f, r), Circle(x - r * 0.6f, ground - r * 1.4f, r * 0.7f)),
                   Linear({0, ground - r * 3}, leaf.Shade(0.2f), {0, ground - r}, leaf.Shade(-0.15f)), OutlineOf(leaf), 3);
    }
}

} // namespace

bool DrawHazard(Canvas& canvas, const std::string& variant, const Params& params) {
    // Scales by the shorter side so that the square design fits: a Turret on 256 by 256 and a
    // Bullet on 64 by 64 both get 2.
    const float s = static_cast<float>(std::min(canvas.Width(), canvas.Height())) / (variant == "Bullet" ? 32.0f : 128.0f);
    // Handled apart because its scale comes from the width alone; a canvas 128 by 256 gives 1.
    if (variant == "FinishFlag") {
        FinishFlag(canvas, static_cast<float>(canvas.Width()) / 128.0f, params);
        return true;
    }
    if (variant == "Turret") Turret(canvas, s, params);
    else if (variant == "Bullet") Bullet(canvas, s, params);
    else if (variant == "FanRotor") FanRotor(canvas, s, params);
    else if (variant == "Splash") Splash(canvas, s, params);
    else if (variant == "HitSpark") HitSpark(canvas, s, params);
    else if (variant == "WallStone") WallStone(canvas, s, params);
    else if (variant == "Mine") Mine(canvas, s, params);
    else if (variant == "WebCatch")
        WebCatch(canvas, s, params);
    else return false;
    return true;
}

// The two hill variants share HillLayer and differ in base line, wave heights and phase, so their
// crests do not line up when stacked. The near one sits lower, rolls higher and has the trees.
bool DrawBackground(Canvas& canvas, const std::string& variant, const Params& params) {
    if (variant == "Sky") Sky(canvas, params);
    else if (variant == "SkyGradient")
        SkyGradient(canvas, params);
    else if (variant == "Clouds") Clouds(canvas, params);
    else if (variant == "HillsFar") HillLayer(canvas, params, 0.55f, 0.12f, 0.05f, 0.7f, false);
    else if (variant == "HillsNear") HillLayer(canvas, params, 0.62f, 0.14f, 0.06f, 2.1f, true);
    else return false;
    return true;
}

} // namespace Pictures
