/*
 * Paints platform tiles in three steps: DrawPlatform splits the variant into a kind and a piece,
 * MakePiece works out the scale and the part of the slab that falls on the canvas, and the painter
 * for that kind lays its decoration over it. The painters share the Piece, ask it where a pattern
 * repeats and clip most shapes to its slab. They write sizes on the 128-unit design grid and
 * multiply them by the piece's scale. Paint order is depth here, so every painter lays the slab
 * first.
 */
#include "tools/pictures/Drawers.h"

#include <cmath>
#include <vector>

namespace Pictures {

using namespace Parts;

namespace {

// One piece of a platform: a left end, a middle piece (repeated as often as the platform is
// long) or a right end. The pieces are cut from one long rounded slab, so the middle tiles
// seamlessly and the ends close it; `world` is the piece's x in that slab, and every pattern
// repeats every 32 pixels of the slab (in the 128-pixel design grid).
struct Piece {
    Canvas& c;
    float s;      // design grid to pixels
    float width;  // in pixels
    float height; // in pixels
    float top;    // the walkable surface, in pixels from the top
    float world;  // slab x of the piece's left edge, in pixels
    Shape slab;   // the piece's part of the slab

    // Pixel x of every repeat of a pattern with the given period whose first copy sits at
    // `phase`, across the piece and one period beyond each side.
    std::vector<float> Repeats(float period, float phase = 0) const {
        std::vector<float> xs;
        // The start is a whole number of periods in slab coordinates, at least one period left of
        // the piece, and the results are turned back into piece coordinates. With world 0, width
        // 128 and period 32 it starts at -32 and gives -32, 0, 32, 64, 96 and 128. The extra
        // copies let a motif that crosses an edge appear on both sides of the seam. The period
        // must be positive or the loop would not advance.
        const float start = std::floor((world - period) / period) * period + phase;
        for (float x = start; x < world + width + period; x += period) xs.push_back(x - world);
        return xs;
    }
    // A deterministic hash of a repeat index for variety that still tiles.
    static float Noise(float slabX, float period, int salt) {
        // Adding a half before the floor rounds to the nearest repeat, so small float errors
        // cannot change the index. The mask then wraps it every four repeats, also for negative
        // positions: slab x -32 and 96 with period 32 both give 3, so pieces 128 units apart get
        // the same variety.
        const int k = static_cast<int>(std::floor(slabX / period + 0.5f)) & 3;
        static constexpr float Table[4][4] = {{0.2f, 0.7f, 0.45f, 0.9f},
                                              {0.85f, 0.3f, 0.6f, 0.1f},
                                              {0.5f, 0.95f, 0.15f, 0.65f},
                                              {0.35f, 0.05f, 0.8f, 0.55f}};
        // The salt picks the column, so one repeat can draw separate values for its position, size
        // and offset.
        return Table[k][salt & 3];
    }
    // Takes pixels, not grid units. The strip overshoots the piece by 200 pixels on each side, so
    // its own ends stay out of view and the slab alone shapes it, rounded corners included.
    Shape Band(float from, float to) const {
        return Intersect(slab, RoundRect(-200, from, width + 200, to, 0));
    }
};

// The scale comes from the height alone, so a canvas 64 pixels high has a scale of 0.5 whatever
// its width. Any piece name other than left or right is treated as a middle, which is why
// DrawPlatform checks the name first.
Piece MakePiece(Canvas& c, const std::string& piece, float topLine) {
    const float h = static_cast<float>(c.Height());
    const float w = static_cast<float>(c.Width());
    const float s = h / 128.0f;
    const float top = topLine * s;
    const float radius = 26 * s;
    const float edge = 5 * s; // room for the outline
    Piece p{c, s, w, h, top, 0, Shape{}};
    if (piece == "left") {
        // The left piece covers slab x from -w to 0, ending exactly where the middle piece begins.
        p.world = -w;
        // On the open side the slab runs 200 pixels past the canvas, which keeps its rounded
        // corners and outline out of view where the next piece joins.
        p.slab = RoundRect(edge, top, w + 200, h - edge, radius);
    } else if (piece == "right") {
        // 512 grid units is a whole number of 16, 32 and 64-unit periods and of the four-step
        // noise cycle, so the right piece's patterns start in the same phase as those of a middle
        // piece.
        p.world = 128 * s * 4;
        p.slab = RoundRect(-200, top, w - edge, h - edge, radius);
    } else {
        p.world = 0;
        p.slab = RoundRect(-200, top, w + 200, h - edge, radius);
    }
    return p;
}

// The first step of every platform painter. The shadow goes down before the body, which then
// covers all but the part that shows past its edge.
void Slab(Piece& p, Rgba body, Rgba outline) {
    p.c.Shadow(p.slab, 0, 4 * p.s, 5 * p.s, {0.05f, 0.05f, 0.15f, 0.25f});
    p.c.Outlined(p.slab, Linear({0, p.top}, body.Shade(0.05f), {0, p.height}, body.Shade(-0.3f)), outline, 5 * p.s);
}

// A band along the top whose lower edge is a row of round scallops.
void ScallopTop(Piece& p, Rgba colour, float depth, float period) {
    const float s = p.s;
    Shape band = RoundRect(-200, p.top - 10 * s, p.width + 200, p.top + depth * s, 0);
    // The circles sit on the band's lower edge, half a period in. With period 32 each is 13.44 in
    // radius, so neighbours leave a gap of about 5 units and read as separate scallops.
    for (float x : p.Repeats(period * s)) band = Union(band, Circle(x + period * s / 2, (p.top + depth * s), period * s * 0.42f));
    const Shape clipped = Intersect(p.slab, band);
    // The same shape, darker and 3 units lower, is painted first; the lighter one then hides all
    // of it but a thin lip under the scallops.
    p.c.Fill(Move(clipped, 0, 3 * s), colour.Shade(-0.45f));
    p.c.Fill(clipped, Linear({0, p.top}, colour.Shade(0.2f), {0, p.top + depth * s * 1.6f}, colour.Shade(-0.1f)));
    // A thin light line along the very top.
    p.c.Fill(p.Band(p.top + 1 * s, p.top + 4 * s), Solid(colour.Shade(0.45f)), 0.8f);
}

// Takes `fromY` in grid units from the top of the picture, not in pixels and not from the surface.
void Pebbles(Piece& p, Rgba colour, float fromY) {
    const float s = p.s;
    for (float x : p.Repeats(32 * s)) {
        const float slabX = x + p.world;
        // Keeps the centre between `fromY` and 104, provided `fromY` is no more than that. For
        // `fromY` 50 and the first row of the noise table, y is 50 + 0.2 * 54 = 60.8, the radius 3
        // + 0.7 * 4 = 5.8 and the sideways shift 9.
        const float y = (fromY + Piece::Noise(slabX, 32 * s, 0) * (118 - fromY - 14)) * s;
        const float r = (3 + Piece::Noise(slabX, 32 * s, 1) * 4) * s;
        const float dx = Piece::Noise(slabX, 32 * s, 2) * 20 * s;
        p.c.Fill(Intersect(p.slab, Ellipse(x + dx, y, r * 1.4f, r)), colour);
        p.c.Fill(Intersect(p.slab, Ellipse(x + dx - r * 0.3f, y - r * 0.3f, r * 0.6f, r * 0.35f)), colour.Shade(0.3f));
    }
}

void Standard(Piece& p, const Params& params) {
    const Rgba dirt = params.Colour("body", "#b5835a");
    const Rgba grass = params.Colour("top", "#6ab04c");
    Slab(p, dirt, OutlineOf(dirt));
    Pebbles(p, dirt.Shade(-0.25f), 50);
    // The grass comes after the pebbles so that it covers any that reach up into it.
    ScallopTop(p, grass, 20, 32);
    // Blades of grass poking up along the surface.
    for (float x : p.Repeats(16 * p.s)) {
        const float slabX = x + p.world;
        const float hgt = (4 + Piece::Noise(slabX, 16 * p.s, 3) * 4) * p.s;
        // The blades stand above the slab, so the clip is the slab grown by 8 units; clipping to
        // the slab itself would cut them off at the surface. The tallest is 4 + 0.9 * 4 = 7.6
        // units, just within that margin.
        p.c.Fill(Intersect(Grow(p.slab, 8 * p.s), Polygon({{x - 3 * p.s, p.top + 2 * p.s}, {x + 3 * p.s, p.top + 2 * p.s}, {x + 1 * p.s, p.top - hgt}})),
                 grass.Shade(0.1f));
    }
}

void Water(Piece& p, const Params& params) {
    const Rgba water = params.Colour("body", "#2e86de");
    const Rgba foam = params.Colour("top", "#7ed6f7");
    const float s = p.s;
    Slab(p, water, OutlineOf(water));
    // Wave crests along the surface.
    Shape waves = RoundRect(-200, p.top - 10 * s, p.width + 200, p.top + 10 * s, 0);
    // Each ellipse is 32 wide, so neighbours meet end to end, and hangs 6 below the band's edge at
    // 10. The foam's depth therefore swings between 10 and 16, the depth at which its gradient
    // ends.
    for (float x : p.Repeats(32 * s)) waves = Union(waves, Ellipse(x + 16 * s, p.top + 10 * s, 16 * s, 6 * s));
    p.c.Fill(Intersect(p.slab, waves), Linear({0, p.top}, foam.Shade(0.3f), {0, p.top + 16 * s}, foam));
    // Lighter ripples and rising bubbles below.
    for (float x : p.Repeats(64 * s)) {
        // These heights count from the top of the picture rather than from the surface, so
        // changing the surface option moves the foam but leaves the ripples and bubbles where they
        // are.
        p.c.Fill(Intersect(p.slab, Capsule(x + 10 * s, 52 * s, x + 34 * s, 52 * s, 2.5f * s)), water.Shade(0.3f));
        p.c.Fill(Intersect(p.slab, Capsule(x + 40 * s, 84 * s, x + 58 * s, 84 * s, 2.5f * s)), water.Shade(0.25f));
        p.c.Fill(Intersect(p.slab, Ring(Circle(x + 50 * s, 60 * s, 5 * s), 2 * s)), {1, 1, 1, 0.6f});
        p.c.Fill(Intersect(p.slab, Ring(Circle(x + 20 * s, 100 * s, 4 * s), 2 * s)), {1, 1, 1, 0.5f});
    }
}

void Ventillator(Piece& p, const Params& params) {
    const Rgba metal = params.Colour("body", "#7f8fa6");
    const Rgba grille = params.Colour("top", "#dcdde1");
    const float s = p.s;
    Slab(p, metal, OutlineOf(metal));
    // A grille plate on top with vent slots.
    const Shape plate = p.Band(p.top, p.top + 26 * s);
    p.c.Fill(plate, Linear({0, p.top}, grille, {0, p.top + 26 * s}, grille.Shade(-0.25f)));
    p.c.Fill(p.Band(p.top + 26 * s, p.top + 30 * s), OutlineOf(metal));
    for (float x : p.Repeats(16 * s)) {
        // Each slot is 6 units wide in a period of 16 and ends at 21, which leaves metal between
        // the slots and below them on the 26-unit plate.
        p.c.Fill(Intersect(p.slab, RoundRect(x + 5 * s, p.top + 6 * s, x + 11 * s, p.top + 21 * s, 3 * s)), metal.Shade(-0.55f));
    }
    // Rivets and an up arrow: air blows upwards here.
    for (float x : p.Repeats(64 * s)) {
        for (float dx : {8.0f, 56.0f}) p.c.Fill(Intersect(p.slab, Circle(x + dx * s, 108 * s, 3.5f * s)), metal.Shade(-0.35f));
        // The arrow is symmetric about x + 32, the middle of its 64-unit period: the head spans 18
        // to 46 and the shaft 27 to 37.
        const Shape arrow = Polygon({{x + 32 * s, 62 * s}, {x + 46 * s, 78 * s}, {x + 37 * s, 78 * s}, {x + 37 * s, 98 * s},
                                     {x + 27 * s, 98 * s}, {x + 27 * s, 78 * s}, {x + 18 * s, 78 * s}});
        p.c.Fill(Intersect(p.slab, arrow), metal.Shade(0.3f));
    }
}

void Ice(Piece& p, const Params& params) {
    const Rgba ice = params.Colour("body", "#74d7f7");
    const Rgba snow = params.Colour("top", "#f5fbff");
    const float s = p.s;
    Slab(p, ice, OutlineOf(ice));
    // Diagonal glints.
    for (float x : p.Repeats(64 * s)) {
        p.c.Fill(Intersect(p.slab, Capsule(x + 14 * s, 100 * s, x + 34 * s, 60 * s, 4 * s)), {1, 1, 1, 0.45f});
        p.c.Fill(Intersect(p.slab, Capsule(x + 30 * s, 104 * s, x + 40 * s, 84 * s, 2.5f * s)), {1, 1, 1, 0.35f});
    }
    // The snow follows the glints so that it lies over them, and the drips follow the snow.
    ScallopTop(p, snow, 14, 32);
    // Drips of snow.
    for (float x : p.Repeats(32 * s)) {
        const float slabX = x + p.world;
        const float len = (6 + Piece::Noise(slabX, 32 * s, 0) * 10) * s;
        // A drip starts at 16 units, where the scallop beside it still reaches about 25, so its
        // upper end merges into the snow. Noise of 0.2 makes it 8 units long.
        p.c.Fill(Intersect(p.slab, Capsule(x + 8 * s, p.top + 16 * s, x + 8 * s, p.top + 16 * s + len, 4 * s)), snow.Shade(-0.05f));
    }
}

void Minefield(Piece& p, const Params& params) {
    const Rgba soil = params.Colour("body", "#8d6e63");
    const Rgba top = params.Colour("top", "#6d4c41");
    const Rgba mine = params.Colour("mine", "#3d3d4e");
    const float s = p.s;
    Slab(p, soil, OutlineOf(soil));
    Pebbles(p, soil.Shade(-0.3f), 46);
    ScallopTop(p, top, 16, 32);
    // Half-buried mines with a red light and a warning stripe.
    for (float x : p.Repeats(64 * s, 32 * s)) {
        const float cx = x;
        // Cutting the circle at its centre leaves its upper half, which rises from 8 units below
        // the surface to 8 above it.
        const Shape dome = Intersect(Circle(cx, p.top + 8 * s, 16 * s), RoundRect(cx - 20 * s, p.top - 12 * s, cx + 20 * s, p.top + 8 * s, 0));
        // The slab is grown by 30 units for the clip because half of the dome stands above the
        // surface.
        p.c.Outlined(Intersect(Grow(p.slab, 30 * s), dome), Linear({0, p.top - 8 * s}, mine.Shade(0.3f), {0, p.top + 8 * s}, mine), {0.1f, 0.1f, 0.14f, 1}, 3 * s);
        p.c.Fill(Intersect(Grow(p.slab, 30 * s), Capsule(cx - 12 * s, p.top + 1 * s, cx + 12 * s, p.top + 1 * s, 2 * s)), {1.0f, 0.8f, 0.2f, 1});
        // The light sits wholly above the slab and is not clipped to it. With the default surface
        // of 20 its centre is 11 units from the top of the picture, so a much smaller surface
        // would push it off the canvas.
        p.c.Shadow(Circle(cx, p.top - 9 * s, 4 * s), 0, 0, 5 * s, {1, 0.2f, 0.2f, 0.7f});
        p.c.Outlined(Circle(cx, p.top - 9 * s, 3.5f * s), Solid({1, 0.25f, 0.2f, 1}), {0.1f, 0.1f, 0.14f, 1}, 2 * s);
    }
}

void Web(Piece& p, const Params& params) {
    const Rgba body = params.Colour("body", "#574b90");
    const Rgba thread = params.Colour("top", "#f1f2f6");
    const float s = p.s;
    Slab(p, body, OutlineOf(body));
    // Web arcs hanging from the surface, each a half web of rings and spokes.
    for (float x : p.Repeats(64 * s)) {
        const float cx = x + 32 * s, cy = p.top;
        // The rings are centred on the surface, so clipping to the slab leaves their lower halves.
        // A web centred at -32, outside the piece, still reaches in with its spokes to x 14, which
        // is why the extra repeats are needed.
        for (float r : {14.0f, 28.0f, 42.0f}) {
            p.c.Fill(Intersect(p.slab, Ring(Circle(cx, cy, r * s), 2.2f * s)), thread.WithAlpha(0.85f));
        }
        // Steps 1 to 5 give angles from 30 to 150 degrees, which point downwards because y grows
        // down. The two level spokes are left out, as the thread band painted last runs along the
        // surface.
        for (int k = 1; k < 6; ++k) {
            const float a = static_cast<float>(k) * Pi / 6.0f;
            p.c.Fill(Intersect(p.slab, Capsule(cx, cy, cx + std::cos(a) * 46 * s, cy + std::sin(a) * 46 * s, 1.2f * s)), thread.WithAlpha(0.85f));
        }
    }
    p.c.Fill(p.Band(p.top, p.top + 6 * s), thread);
}

void Turretfield(Piece& p, const Params& params) {
    const Rgba steel = params.Colour("body", "#6c7a89");
    const Rgba stripe = params.Colour("stripe", "#fbc531");
    const float s = p.s;
    Slab(p, steel, OutlineOf(steel));
    // Hazard stripes along the top.
    const Shape band = p.Band(p.top, p.top + 16 * s);
    p.c.Fill(band, Solid(stripe));
    for (float x : p.Repeats(16 * s)) {
        // Each dark stripe is 8 wide in a period of 16, so both colours get equal width, and it
        // leans 8 units to the left over the band's height. Clipping to the band trims it at the
        // rounded corners.
        p.c.Fill(Intersect(band, Polygon({{x, p.top}, {x + 8 * s, p.top}, {x + 0 * s, p.top + 16 * s}, {x - 8 * s, p.top + 16 * s}})),
                 {0.15f, 0.15f, 0.2f, 1});
    }
    p.c.Fill(p.Band(p.top + 16 * s, p.top + 19 * s), OutlineOf(steel));
    // Riveted plates.
    for (float x : p.Repeats(64 * s)) {
        p.c.Fill(Intersect(p.slab, RoundRect(x + 4 * s, 46 * s, x + 60 * s, 116 * s, 6 * s)), steel.Shade(0.12f));
        p.c.Fill(Intersect(p.slab, Ring(RoundRect(x + 4 * s, 46 * s, x + 60 * s, 116 * s, 6 * s), 2 * s)), steel.Shade(-0.35f));
        // The rivets sit 6 units in from each side of the plate, which spans 4 to 60 across and 46
        // to 116 down.
        for (float dx : {10.0f, 54.0f}) {
            for (float y : {52.0f, 110.0f}) p.c.Fill(Intersect(p.slab, Circle(x + dx * s, y * s, 2.5f * s)), steel.Shade(-0.4f));
        }
    }
}

void Wall(Piece& p, const Params& params) {
    const Rgba brick = params.Colour("body", "#c0563b");
    const Rgba cap = params.Colour("top", "#b8c0c8");
    const float s = p.s;
    const Rgba mortar = brick.Shade(-0.45f);
    // The slab itself is the mortar: the bricks painted over it leave gaps that show it. The
    // outline still comes from the brick colour.
    Slab(p, mortar, OutlineOf(brick));
    // Rows of bricks, every other row shifted by half a brick.
    int row = 0;
    // A row takes 20 units, of which the brick fills 16 and the mortar 4. With the default surface
    // of 20 the rows start at 38, 58, 78, 98 and 118, and the slab clips the last.
    for (float y = p.top + 18 * s; y < p.height; y += 20 * s, ++row) {
        // Half of the 32-unit brick width. As it is passed on as a phase, the shifted rows still
        // match across pieces.
        const float shift = (row % 2) * 16 * s;
        for (float x : p.Repeats(32 * s, shift)) {
            const Shape b = Intersect(p.slab, RoundRect(x + 2 * s, y + 2 * s, x + 30 * s, y + 18 * s, 3 * s));
            p.c.Fill(b, Linear({0, y}, brick.Shade(0.12f), {0, y + 18 * s}, brick.Shade(-0.12f)));
        }
    }
    const Shape capBand = p.Band(p.top, p.top + 18 * s);
    p.c.Fill(capBand, Linear({0, p.top}, cap.Shade(0.3f), {0, p.top + 18 * s}, cap.Shade(-0.15f)));
    p.c.Fill(p.Band(p.top + 16 * s, p.top + 19 * s), OutlineOf(cap));
}

// A zigzag line across the piece (tiling every 32 pixels of the slab).
Shape Zigzag(const Piece& p, float y, float amplitude, float thickness) {
    // A placeholder that the first repeat replaces; the flag keeps it from being joined into the
    // line.
    Shape line = Capsule(0, 0, 0, 0, 0);
    bool first = true;
    for (float x : p.Repeats(32 * p.s)) {
        // One period climbs to x + 16 and falls back to the starting height at x + 32, exactly
        // where the next copy begins.
        const Shape up = Capsule(x, y + amplitude, x + 16 * p.s, y - amplitude, thickness);
        const Shape down = Capsule(x + 16 * p.s, y - amplitude, x + 32 * p.s, y + amplitude, thickness);
        line = first ? Union(up, down) : Union(line, Union(up, down));
        first = false;
    }
    return line;
}

void ElectricField(Piece& p, const Params& params) {
    const Rgba body = params.Colour("body", "#2f3640");
    const Rgba spark = params.Colour("top", "#48dbfb");
    const float s = p.s;
    // The outline is derived from a lightened body, so it comes out less dark than one taken from
    // the body itself.
    Slab(p, body, OutlineOf(body.Shade(0.2f)));
    // Circuit traces.
    for (float x : p.Repeats(64 * s)) {
        p.c.Fill(Intersect(p.slab, Capsule(x + 8 * s, 70 * s, x + 40 * s, 70 * s, 2 * s)), body.Shade(0.3f));
        p.c.Fill(Intersect(p.slab, Capsule(x + 40 * s, 70 * s, x + 52 * s, 94 * s, 2 * s)), body.Shade(0.3f));
        // The round pads are painted after the traces so that they cover the line ends.
        p.c.Fill(Intersect(p.slab, Circle(x + 52 * s, 96 * s, 4 * s)), spark.Shade(-0.2f));
        p.c.Fill(Intersect(p.slab, Circle(x + 8 * s, 70 * s, 4 * s)), spark.Shade(-0.2f));
    }
    p.c.Fill(p.Band(p.top, p.top + 14 * s), Solid(body.Shade(0.15f)));
    // The bolt swings from 1 unit above the surface to 11 below it, before its thickness is added,
    // so the clip needs the slab grown upwards to keep the peaks whole.
    const Shape bolt = Intersect(Grow(p.slab, 10 * s), Zigzag(p, p.top + 5 * s, 6 * s, 2.5f * s));
    // The glow goes first so that the pale core stays sharp on top of it.
    p.c.Shadow(bolt, 0, 0, 6 * s, spark.WithAlpha(0.9f));
    p.c.Fill(bolt, Solid({0.9f, 1.0f, 1.0f, 1}));
}

void GasField(Piece& p, const Params& params) {
    const Rgba body = params.Colour("body", "#3b4d3a");
    const Rgba gas = params.Colour("top", "#a3e048");
    const float s = p.s;
    Slab(p, body, OutlineOf(body));
    Pebbles(p, body.Shade(-0.3f), 50);
    ScallopTop(p, gas, 14, 32);
    // Bubbles rising from the sludge and a faint cloud above it.
    for (float x : p.Repeats(32 * s)) {
        const float slabX = x + p.world;
        const float r = (3 + Piece::Noise(slabX, 32 * s, 1) * 4) * s;
        const float dx = (6 + Piece::Noise(slabX, 32 * s, 2) * 20) * s;
        // The centre is half a radius above the surface, so a bubble rises one and a half radii
        // over it, at most about 10 units. The grown slab leaves ample room for that.
        p.c.Fill(Intersect(Grow(p.slab, 40 * s), Circle(x + dx, p.top - r * 0.5f, r)), Solid(gas.Shade(0.2f)));
        p.c.Fill(Intersect(Grow(p.slab, 40 * s), Circle(x + dx - r * 0.3f, p.top - r * 0.8f, r * 0.35f)), Solid({1, 1, 1, 0.8f}));
        p.c.Fill(Intersect(p.slab, Capsule(x + dx, p.top + 14 * s, x + dx, p.top + 22 * s + r * 2, 3 * s)), gas.Shade(-0.1f));
    }
}

} // namespace

// Expects a variant such as Ice:left. A missing colon, an unknown piece or an unknown kind returns
// false before anything is painted, and DrawPicture then yields no picture.
bool DrawPlatform(Canvas& canvas, const std::string& variant, const Params& params) {
    const std::size_t colon = variant.find(':');
    if (colon == std::string::npos) return false;
    const std::string kind = variant.substr(0, colon);
    const std::string piece = variant.substr(colon + 1);
    if (piece != "left" && piece != "middle" && piece != "right") return false;
    Piece p = MakePiece(canvas, piece, params.Number("surface", 20));
    if (kind == "Standard") Standard(p, params);
    else if (kind == "Water") Water(p, params);
    else if (kind == "Ventillator") Ventillator(p, params);
    else if (kind == "Ice") Ice(p, params);
    else if (kind == "Minefield") Minefield(p, params);
    else if (kind == "Web") Web(p, params);
    else if (kind == "Turretfield") Turretfield(p, params);
    else if (kind == "Wall") Wall(p, params);
    else if (kind == "ElectricField") ElectricField(p, params);
    else if (kind == "GasField") GasField(p, params);
    else return false;
    return true;
}

} // namespace Pictures
