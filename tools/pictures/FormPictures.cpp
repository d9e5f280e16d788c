/*
 * Draws the ten figures that DrawForm picks by name, each in its own function from flat shapes
 * laid one over another. Nothing is kept between calls, so order within a function is what
 * matters: parts drawn first are overlapped by later ones, which hides where limbs, fins and
 * spikes join the body. Coordinates are written in grid units and multiplied by `s` at the point
 * of use. Main colours are asked for by name from the parameters, and outlines and shades are
 * derived from them. Fish, Spider, Mole and GasMask place their own features; the others share
 * Face.
 */
#include "tools/pictures/Drawers.h"

#include <cmath>

namespace Pictures {

using namespace Parts;

namespace {

// Every figure stands on the line y = 236 of a 256 x 256 design grid, centred at x = 128; `s`
// scales the grid to the canvas.

void Face(Canvas& c, float s, float cx, float cy, float spread, float eye, Rgba outline, bool blush = true) {
    // `eye` sets the eye size and also how far the smile and cheeks sit below, while `spread` sets
    // their width, so one face scales as a whole. With centre (128, 136), spread 22 and eye 16 the
    // eyes are at x 106 and 150, the smile at y 160.8 and the cheeks at x 89.5 and 166.5.
    Eye(c, (cx - spread) * s, cy * s, eye * s, 0.35f, 0.2f, outline);
    Eye(c, (cx + spread) * s, cy * s, eye * s, 0.35f, 0.2f, outline);
    Smile(c, cx * s, (cy + eye * 1.55f) * s, spread * 1.1f * s, 5.0f * s, outline);
    if (blush) {
        Blush(c, (cx - spread * 1.75f) * s, (cy + eye * 1.3f) * s, 9 * s);
        Blush(c, (cx + spread * 1.75f) * s, (cy + eye * 1.3f) * s, 9 * s);
    }
}

// Called before the body is drawn: the feet begin at y 213, while the default Blob ends at 218, so
// the overlap tucks them under it.
void Feet(Canvas& c, float s, Rgba colour, float spread = 28) {
    const Rgba foot = colour.Shade(-0.25f);
    Body(c, Ellipse((128 - spread) * s, 226 * s, 24 * s, 13 * s), foot, 5 * s);
    Body(c, Ellipse((128 + spread) * s, 226 * s, 24 * s, 13 * s), foot, 5 * s);
}

// The round body every form shares, `top` its highest point.
Shape Blob(float s, float cx = 128, float cy = 148, float rx = 64, float ry = 70) {
    // The defaults span x 64 to 192 and y 78 to 218; Humanoid, Bulletproof, GasMask and
    // LightningRod place their parts against those edges, so a change here shifts the fit in all
    // four.
    return Ellipse(cx * s, cy * s, rx * s, ry * s);
}

void Humanoid(Canvas& c, float s, const Params& p) {
    const Rgba body = p.Colour("body", "#ff9f43");
    GroundShadow(c, 128 * s, 236 * s, 70 * s, 10 * s);
    Feet(c, s, body);
    // Arms waving out to the sides.
    const Rgba arm = body.Shade(-0.1f);
    c.Outlined(Capsule(70 * s, 150 * s, 40 * s, 118 * s, 11 * s), Solid(arm), OutlineOf(body), 5 * s);
    // The inner ends of both arms, at x 70 and 186, lie within the blob drawn next, which covers
    // the joins.
    c.Outlined(Capsule(186 * s, 150 * s, 214 * s, 176 * s, 11 * s), Solid(arm), OutlineOf(body), 5 * s);
    const Shape blob = Blob(s);
    Body(c, blob, body, 6 * s);
    // A curl of hair on top.
    c.Outlined(Union(Circle(120 * s, 80 * s, 14 * s), Circle(140 * s, 74 * s, 11 * s)), Solid(body.Shade(-0.2f)),
               OutlineOf(body), 5 * s);
    Shine(c, 100 * s, 106 * s, 20 * s, 11 * s, -0.6f);
    Face(c, s, 128, 136, 22, 16, OutlineOf(body));
}

void Balloon(Canvas& c, float s, const Params& p) {
    const Rgba body = p.Colour("body", "#ff5e7e");
    const Rgba string = p.Colour("string", "#5a4a6a");
    // The string, swaying down to the ground.
    for (int i = 0; i < 6; ++i) {
        // Each piece ends where the next begins, since its end uses i + 1; the round caps close
        // the bends. Six pieces of 8 units run from y 196 to 244, swaying at most 6 units either
        // side.
        const float y0 = 196 + i * 8.0f, y1 = y0 + 8;
        const float x0 = 128 + std::sin(i * 1.2f) * 6, x1 = 128 + std::sin((i + 1) * 1.2f) * 6;
        c.Fill(Capsule(x0 * s, y0 * s, x1 * s, y1 * s, 2.2f * s), Solid(string));
    }
    GroundShadow(c, 128 * s, 238 * s, 36 * s, 6 * s);
    c.Outlined(Polygon({{118 * s, 200 * s}, {138 * s, 200 * s}, {128 * s, 186 * s}}), Solid(body.Shade(-0.15f)),
               OutlineOf(body), 4 * s);
    const Shape balloon = Ellipse(128 * s, 106 * s, 74 * s, 84 * s);
    Body(c, balloon, body, 6 * s);
    Shine(c, 92 * s, 62 * s, 24 * s, 12 * s, -0.8f, 0.65f);
    c.Fill(Circle(80 * s, 90 * s, 5 * s), Solid({1, 1, 1, 1}), 0.6f);
    Face(c, s, 128, 108, 24, 15, OutlineOf(body));
}

void Spiked(Canvas& c, float s, const Params& p) {
    const Rgba body = p.Colour("body", "#8e6cef");
    const Rgba spike = p.Colour("spike", "#f1f2f6");
    GroundShadow(c, 128 * s, 236 * s, 78 * s, 10 * s);
    Feet(c, s, body, 30);
    // Fourteen tips reach 100 units out and the dips return to 70, just outside the body's radius
    // of 68, so the spikes stay one connected rim with a single outline. Growing by 3 rounds the
    // tips, because a polygon's distance is rounded outside its corners.
    const Shape spikes = Grow(Star(128 * s, 142 * s, 100 * s, 70 * s, 14, 0.1f), 3 * s);
    c.Outlined(spikes, Linear({0, 40 * s}, spike, {0, 240 * s}, spike.Shade(-0.25f)), OutlineOf(body), 5 * s);
    const Shape blob = Circle(128 * s, 142 * s, 68 * s);
    Body(c, blob, body, 6 * s);
    Shine(c, 98 * s, 104 * s, 20 * s, 10 * s, -0.6f);
    // Eyebrows that make the spikes look brave rather than angry.
    c.Fill(Capsule(88 * s, 108 * s, 110 * s, 112 * s, 4 * s), Solid(OutlineOf(body)));
    c.Fill(Capsule(146 * s, 112 * s, 168 * s, 108 * s, 4 * s), Solid(OutlineOf(body)));
    Face(c, s, 128, 134, 22, 15, OutlineOf(body));
}

void Fish(Canvas& c, float s, const Params& p) {
    const Rgba body = p.Colour("body", "#2ec4d6");
    const Rgba fin = p.Colour("fin", "#ffb142");
    const Rgba out = OutlineOf(body);
    // Bubbles rising from the mouth.
    for (const auto& b : {Point{40, 88}, Point{28, 60}, Point{46, 36}}) {
        // The radius shrinks with height: 11 at y 88, 9 at 60 and 7 at 36. It is already scaled,
        // unlike the coordinates in `b`.
        const float r = (b.y < 50 ? 7.0f : b.y < 70 ? 9.0f : 11.0f) * s;
        c.Fill(Ring(Circle(b.x * s, b.y * s, r), 3 * s), Solid({0.75f, 0.95f, 1.0f, 0.9f}));
        c.Fill(Circle((b.x - 3) * s, (b.y - 3) * s, r * 0.3f), Solid({1, 1, 1, 0.9f}));
    }
    GroundShadow(c, 128 * s, 236 * s, 72 * s, 9 * s);
    // Tail and top fin go on before the body, which reaches x 210 and so covers the tail's root at
    // 188. The side fin comes after it because it lies on the flank.
    const Shape tail = Grow(Polygon({{188 * s, 146 * s}, {246 * s, 96 * s}, {238 * s, 150 * s}, {246 * s, 204 * s}}), 4 * s);
    c.Outlined(tail, Linear({190 * s, 0}, fin, {246 * s, 0}, fin.Shade(-0.2f)), OutlineOf(fin), 5 * s);
    const Shape topFin = Grow(Polygon({{96 * s, 96 * s}, {150 * s, 58 * s}, {176 * s, 104 * s}}), 4 * s);
    c.Outlined(topFin, Solid(fin), OutlineOf(fin), 5 * s);
    const Shape fish = Ellipse(122 * s, 150 * s, 88 * s, 62 * s);
    Body(c, fish, body, 6 * s);
    // Pale belly and two stripes.
    c.Fill(Intersect(fish, Ellipse(116 * s, 190 * s, 76 * s, 34 * s)), Solid(body.Shade(0.55f)));
    for (float x : {146.0f, 176.0f}) {
        c.Fill(Intersect(fish, Ellipse(x * s, 150 * s, 8 * s, 70 * s)), Solid(body.Shade(0.35f)), 0.8f);
    }
    const Shape sideFin = Grow(Polygon({{118 * s, 164 * s}, {150 * s, 176 * s}, {124 * s, 196 * s}}), 3 * s);
    c.Outlined(sideFin, Solid(fin), OutlineOf(fin), 4 * s);
    Shine(c, 92 * s, 116 * s, 22 * s, 9 * s, -0.4f);
    Eye(c, 76 * s, 136 * s, 19 * s, -0.4f, 0.1f, out);
    // A small round mouth.
    c.Outlined(Ellipse(44 * s, 164 * s, 7 * s, 6 * s), Solid({0.95f, 0.45f, 0.5f, 1}), out, 4 * s);
    Blush(c, 92 * s, 168 * s, 9 * s);
}

void Skate(Canvas& c, float s, const Params& p) {
    const Rgba body = p.Colour("body", "#4cd964");
    const Rgba board = p.Colour("board", "#e17055");
    const Rgba out = OutlineOf(body);
    GroundShadow(c, 128 * s, 240 * s, 90 * s, 8 * s);
    // Board and wheels.
    for (float x : {74.0f, 182.0f}) {
        c.Outlined(Circle(x * s, 226 * s, 11 * s), Solid({0.95f, 0.95f, 0.98f, 1}), {0.2f, 0.2f, 0.28f, 1}, 4 * s);
        c.Fill(Circle(x * s, 226 * s, 4 * s), Solid({0.55f, 0.55f, 0.62f, 1}));
    }
    // Joining the board and its upturned ends before outlining gives one contour with no lines
    // across the joins. The merged box, x 23 to 233 and y 183 to 214, is also what Lit is given.
    const Shape deck = Union(RoundRect(44 * s, 200 * s, 212 * s, 214 * s, 7 * s),
                             Union(Capsule(40 * s, 200 * s, 30 * s, 190 * s, 7 * s),
                                   Capsule(216 * s, 200 * s, 226 * s, 190 * s, 7 * s)));
    c.Outlined(deck, Lit(board, deck.box), OutlineOf(board), 4 * s);
    // Feet on the board and a body leaning into the ride.
    Body(c, Ellipse(100 * s, 194 * s, 20 * s, 10 * s), body.Shade(-0.25f), 4 * s);
    // Feet is not used here because it draws at ground height, y 226, where the wheels are.
    Body(c, Ellipse(156 * s, 194 * s, 20 * s, 10 * s), body.Shade(-0.25f), 4 * s);
    c.Outlined(Capsule(74 * s, 128 * s, 42 * s, 104 * s, 10 * s), Solid(body.Shade(-0.1f)), out, 5 * s);
    c.Outlined(Capsule(184 * s, 128 * s, 218 * s, 112 * s, 10 * s), Solid(body.Shade(-0.1f)), out, 5 * s);
    const Shape blob = Ellipse(128 * s, 128 * s, 60 * s, 62 * s);
    Body(c, blob, body, 6 * s);
    // A cap with its peak forward.
    const Rgba cap = p.Colour("cap", "#3867d6");
    // The square-cornered rectangle cuts the circle off at y 92. The box shrinks with it to y 50
    // to 92, so Lit is given the extent of the visible dome, not of the whole circle.
    const Shape dome = Intersect(Circle(128 * s, 100 * s, 50 * s), RoundRect(60 * s, 40 * s, 200 * s, 92 * s, 0));
    c.Outlined(dome, Lit(cap, dome.box), OutlineOf(cap), 5 * s);
    c.Outlined(RoundRect(150 * s, 82 * s, 206 * s, 94 * s, 6 * s), Solid(cap.Shade(-0.1f)), OutlineOf(cap), 5 * s);
    Shine(c, 106 * s, 70 * s, 14 * s, 6 * s, -0.4f, 0.5f);
    Face(c, s, 132, 122, 20, 14, out);
}

void Spider(Canvas& c, float s, const Params& p) {
    const Rgba body = p.Colour("body", "#6c5ce7");
    const Rgba leg = body.Shade(-0.35f);
    const Rgba out = OutlineOf(body);
    GroundShadow(c, 128 * s, 236 * s, 100 * s, 10 * s);
    // Four legs a side fanning out, each a thigh up to its knee and a shin down to the ground;
    // the outer legs first so the inner ones overlap them.
    for (int i = 3; i >= 0; --i) {
        for (int side = -1; side <= 1; side += 2) {
            // `side` mirrors the leg about x 128, and `i` spreads it outwards. Inner leg 0 on the
            // right goes from hip (164, 140) over knee (206, 84) to foot (186, 232); outer leg 3
            // goes from (164, 182) over (242, 174) to (246, 226).
            const float hipX = 128 + side * 36.0f, hipY = 140 + i * 14.0f;
            const float kneeX = 128 + side * (78 + i * 12.0f), kneeY = 84 + i * 30.0f;
            const float footX = 128 + side * (58 + i * 20.0f), footY = 232 - i * 2.0f;
            const Rgba shade = leg.Shade(0.08f * static_cast<float>(3 - i));
            c.Outlined(Capsule(hipX * s, hipY * s, kneeX * s, kneeY * s, 5 * s), Solid(shade), out, 4 * s);
            c.Outlined(Capsule(kneeX * s, kneeY * s, footX * s, footY * s, 4 * s), Solid(shade), out, 4 * s);
            c.Outlined(Circle(kneeX * s, kneeY * s, 6 * s), Solid(shade), out, 3 * s);
        }
    }
    const Shape blob = Ellipse(128 * s, 156 * s, 58 * s, 54 * s);
    // A few fuzzy tufts on top.
    for (float x : {108.0f, 128.0f, 148.0f}) {
        c.Outlined(Circle(x * s, 104 * s, 9 * s), Solid(body.Shade(-0.1f)), out, 4 * s);
    }
    // Covers the hips and the lower parts of the tufts; the body's top is at y 102 and the tufts
    // reach up to 95.
    Body(c, blob, body, 6 * s);
    Shine(c, 102 * s, 126 * s, 16 * s, 8 * s, -0.5f);
    Eye(c, 110 * s, 150 * s, 16 * s, 0.3f, 0.2f, out);
    Eye(c, 146 * s, 150 * s, 16 * s, 0.3f, 0.2f, out);
    Eye(c, 92 * s, 128 * s, 7 * s, 0.3f, 0.2f, out);
    Eye(c, 164 * s, 128 * s, 7 * s, 0.3f, 0.2f, out);
    Smile(c, 128 * s, 178 * s, 28 * s, 5 * s, out);
}

void Mole(Canvas& c, float s, const Params& p) {
    const Rgba body = p.Colour("body", "#a0785a");
    const Rgba nose = p.Colour("nose", "#ff8fab");
    const Rgba hat = p.Colour("hat", "#fed330");
    const Rgba out = OutlineOf(body);
    GroundShadow(c, 128 * s, 236 * s, 76 * s, 10 * s);
    Feet(c, s, body, 30);
    const Shape blob = Ellipse(128 * s, 150 * s, 66 * s, 72 * s);
    Body(c, blob, body, 6 * s);
    c.Fill(Intersect(blob, Ellipse(128 * s, 190 * s, 46 * s, 40 * s)), Solid(body.Shade(0.35f)));
    // Digging paws with three claws each.
    for (int side = -1; side <= 1; side += 2) {
        const float px = 128 + side * 60.0f, py = 176;
        for (int k = -1; k <= 1; ++k) {
            // Claws fan out, 7 units apart at the root and 9 at the tip, and lean away from the
            // body through `side`. The middle right claw runs from (202, 186) to (208, 200). The
            // pad is drawn afterwards to overlap the roots.
            c.Outlined(Capsule((px + side * 14 + k * 7) * s, (py + 10) * s, (px + side * 20 + k * 9) * s, (py + 24) * s,
                               3.5f * s),
                       Solid({0.96f, 0.94f, 0.9f, 1}), out, 3 * s);
        }
        Body(c, Ellipse(px * s, py * s, 22 * s, 18 * s), nose, 5 * s);
    }
    // A miner's helmet with its lamp.
    const Shape helmet = Intersect(Circle(128 * s, 104 * s, 58 * s), RoundRect(60 * s, 40 * s, 200 * s, 100 * s, 0));
    c.Outlined(helmet, Lit(hat, helmet.box), OutlineOf(hat), 5 * s);
    c.Outlined(RoundRect(62 * s, 94 * s, 194 * s, 106 * s, 6 * s), Solid(hat.Shade(-0.12f)), OutlineOf(hat), 5 * s);
    // With no offset the shadow becomes a glow round the lamp, so it has to come before the lamp
    // itself.
    c.Shadow(Circle(128 * s, 64 * s, 14 * s), 0, 0, 10 * s, {1, 1, 0.7f, 0.7f});
    c.Outlined(Circle(128 * s, 66 * s, 11 * s), Solid({1, 0.98f, 0.8f, 1}), {0.45f, 0.45f, 0.5f, 1}, 4 * s);
    Shine(c, 100 * s, 66 * s, 12 * s, 6 * s, -0.5f, 0.5f);
    // Sleepy happy eyes, closed arcs, above a big pink nose.
    for (float x : {106.0f, 150.0f}) {
        // The rectangle ends at y 132, the circle's centre, so only the upper half of the ring is
        // left: an arch 5 units thick, curving upwards.
        c.Fill(Intersect(Ring(Circle(x * s, 132 * s, 10 * s), 5 * s), RoundRect((x - 14) * s, 116 * s, (x + 14) * s, 132 * s, 0)),
               Solid(out));
    }
    Body(c, Ellipse(128 * s, 152 * s, 17 * s, 13 * s), nose, 5 * s);
    Shine(c, 122 * s, 147 * s, 6 * s, 3 * s, -0.3f, 0.7f);
    Smile(c, 128 * s, 170 * s, 22 * s, 4.5f * s, out);
    Blush(c, 88 * s, 150 * s, 9 * s);
    Blush(c, 168 * s, 150 * s, 9 * s);
}

void Bulletproof(Canvas& c, float s, const Params& p) {
    const Rgba body = p.Colour("body", "#4b7bec");
    const Rgba steel = p.Colour("steel", "#a5b1c2");
    const Rgba out = OutlineOf(body);
    GroundShadow(c, 128 * s, 236 * s, 76 * s, 10 * s);
    Feet(c, s, body);
    const Shape blob = Blob(s);
    Body(c, blob, body, 6 * s);
    // A steel vest with rivets over the lower body.
    const Shape vest = Intersect(blob, RoundRect(40 * s, 166 * s, 216 * s, 230 * s, 0));
    c.Fill(vest, Lit(steel, vest.box));
    // Trims the vest's top edge at y 166 with a band 3 units either side. The blob is shrunk by
    // one unit first, which keeps the band's ends clear of the body's rim.
    c.Fill(Intersect(Grow(blob, -1 * s), RoundRect(40 * s, 163 * s, 216 * s, 169 * s, 0)), Solid(OutlineOf(steel)));
    for (float x : {92.0f, 128.0f, 164.0f}) c.Fill(Circle(x * s, 186 * s, 4 * s), Solid(steel.Shade(-0.4f)));
    // Helmet.
    const Shape helmet = Intersect(Circle(128 * s, 112 * s, 64 * s), RoundRect(50 * s, 40 * s, 206 * s, 106 * s, 0));
    c.Outlined(helmet, Lit(steel, helmet.box), OutlineOf(steel), 5 * s);
    c.Outlined(RoundRect(56 * s, 100 * s, 200 * s, 112 * s, 6 * s), Solid(steel.Shade(-0.15f)), OutlineOf(steel), 5 * s);
    Shine(c, 100 * s, 68 * s, 16 * s, 7 * s, -0.5f, 0.6f);
    // The shield held up on the right, with a star.
    const Rgba shield = p.Colour("shield", "#eb3b5a");
    const Shape badge = Grow(Polygon({{170 * s, 130 * s}, {232 * s, 130 * s}, {232 * s, 168 * s}, {201 * s, 206 * s}, {170 * s, 168 * s}}), 4 * s);
    c.Outlined(badge, Lit(shield, badge.box), OutlineOf(shield), 5 * s);
    c.Fill(Star(201 * s, 160 * s, 17 * s, 7 * s, 5, 0), Solid({1, 0.95f, 0.75f, 1}));
    Face(c, s, 122, 138, 20, 14, out);
}

void GasMask(Canvas& c, float s, const Params& p) {
    const Rgba body = p.Colour("body", "#8bc34a");
    const Rgba mask = p.Colour("mask", "#57606f");
    const Rgba lens = p.Colour("lens", "#7ee8fa");
    const Rgba out = OutlineOf(body);
    GroundShadow(c, 128 * s, 236 * s, 72 * s, 10 * s);
    Feet(c, s, body);
    const Shape blob = Blob(s);
    Body(c, blob, body, 6 * s);
    Shine(c, 98 * s, 100 * s, 18 * s, 9 * s, -0.6f);
    // Cheerful brows above the goggles.
    c.Fill(Capsule(92 * s, 100 * s, 112 * s, 96 * s, 4 * s), Solid(out));
    c.Fill(Capsule(144 * s, 96 * s, 164 * s, 100 * s, 4 * s), Solid(out));
    // Strap round the head.
    c.Fill(Intersect(blob, RoundRect(40 * s, 124 * s, 216 * s, 136 * s, 0)), Solid(mask.Shade(-0.2f)));
    // Mask face plate with goggles, and the filter below.
    const Shape plate = RoundRect(78 * s, 108 * s, 178 * s, 176 * s, 30 * s);
    c.Outlined(plate, Lit(mask, plate.box), OutlineOf(mask), 5 * s);
    for (float x : {106.0f, 150.0f}) {
        // The gradient's centre is 6 units up and left of the lens centre, which puts the bright
        // spot there. The far rim is about 26.5 units away, past the radius of 22, so it keeps the
        // darker colour.
        c.Outlined(Circle(x * s, 136 * s, 18 * s), Radial({(x - 6) * s, 130 * s}, 22 * s, lens.Shade(0.4f), lens.Shade(-0.2f)),
                   mask.Shade(-0.45f), 6 * s);
        Shine(c, (x - 6) * s, 130 * s, 7 * s, 4 * s, -0.6f, 0.8f);
    }
    const Shape filter = Circle(128 * s, 184 * s, 24 * s);
    c.Outlined(filter, Lit(mask.Shade(0.15f), filter.box), OutlineOf(mask), 5 * s);
    for (float dy : {-8.0f, 0.0f, 8.0f}) {
        c.Fill(Capsule(116 * s, (184 + dy) * s, 140 * s, (184 + dy) * s, 2.5f * s), Solid(mask.Shade(-0.45f)));
    }
}

void LightningRod(Canvas& c, float s, const Params& p) {
    const Rgba body = p.Colour("body", "#ffd23f");
    const Rgba metal = p.Colour("metal", "#b2bec3");
    const Rgba bolt = p.Colour("bolt", "#74b9ff");
    const Rgba out = OutlineOf(body);
    GroundShadow(c, 128 * s, 236 * s, 70 * s, 10 * s);
    Feet(c, s, body);
    // The rod, fixed on a little cap, with a ball at its tip.
    c.Outlined(Capsule(128 * s, 88 * s, 128 * s, 24 * s, 6 * s), Lit(metal, {120 * s, 20 * s, 136 * s, 90 * s}),
               OutlineOf(metal), 4 * s);
    // Glow first, ball second, both before the body; the rod's foot at y 88 lies below the blob's
    // top at 78 and is covered by it, then by the small cap.
    c.Shadow(Circle(128 * s, 22 * s, 14 * s), 0, 0, 10 * s, bolt.WithAlpha(0.8f));
    c.Outlined(Circle(128 * s, 22 * s, 11 * s), Radial({124 * s, 18 * s}, 14 * s, {1, 1, 1, 1}, metal), OutlineOf(metal), 4 * s);
    // Two bolts jumping off the tip, bright against the glow.
    const auto boltAt = [&](float x, float y, float dir) {
        // A `dir` of -1 mirrors the points, so one outline serves both bolts. Mirroring reverses
        // the corner order, which Polygon accepts. From (112, 14) the far tip P(48, 34) lands at
        // (64, 48).
        const auto P = [&](float dx, float dy) { return Point{(x + dir * dx) * s, (y + dy) * s}; };
        return Polygon({P(0, 0), P(30, 10), P(20, 18), P(48, 34), P(14, 24), P(24, 16)});
    };
    for (const Shape& b : {boltAt(112, 14, -1), boltAt(144, 14, 1)}) {
        c.Shadow(b, 0, 0, 8 * s, bolt.WithAlpha(0.85f));
        c.Outlined(Grow(b, 1.5f * s), Solid({1.0f, 0.95f, 0.35f, 1}), {0.85f, 0.45f, 0.1f, 1}, 3.5f * s);
    }
    const Shape blob = Blob(s);
    Body(c, blob, body, 6 * s);
    c.Outlined(Ellipse(128 * s, 84 * s, 20 * s, 9 * s), Lit(metal, {108 * s, 75 * s, 148 * s, 93 * s}), OutlineOf(metal), 4 * s);
    Shine(c, 98 * s, 106 * s, 20 * s, 10 * s, -0.6f);
    Face(c, s, 128, 136, 22, 16, out);
    // A zigzag band on the belly.
    const Shape zig = Polygon({{86 * s, 184 * s}, {106 * s, 174 * s}, {128 * s, 186 * s}, {150 * s, 174 * s}, {170 * s, 184 * s},
                               {170 * s, 194 * s}, {150 * s, 184 * s}, {128 * s, 196 * s}, {106 * s, 184 * s}, {86 * s, 194 * s}});
    // The zigzag's lower edge is its upper one moved 10 units down and listed backwards to close
    // the band. The intersection keeps it on the body if either shape is changed.
    c.Fill(Intersect(zig, blob), Solid(body.Shade(-0.25f)));
}

} // namespace

// The shorter side sets the scale so the square grid fits inside the canvas; at 512 x 384 `s` is
// 1.5 and the grid takes the left 384 pixels. Names must match exactly, case included, and an
// unknown one returns false with the canvas untouched.
bool DrawForm(Canvas& canvas, const std::string& variant, const Params& params) {
    const float s = static_cast<float>(std::min(canvas.Width(), canvas.Height())) / 256.0f;
    if (variant == "Humanoid") Humanoid(canvas, s, params);
    else if (variant == "Balloon") Balloon(canvas, s, params);
    else if (variant == "Spiked") Spiked(canvas, s, params);
    else if (variant == "Fish") Fish(canvas, s, params);
    else if (variant == "Skate") Skate(canvas, s, params);
    else if (variant == "Spider") Spider(canvas, s, params);
    else if (variant == "Mole") Mole(canvas, s, params);
    else if (variant == "Bulletproof") Bulletproof(canvas, s, params);
    else if (variant == "GasMask") GasMask(canvas, s, params);
    else if (variant == "LightningRod") LightningRod(canvas, s, params);
    else return false;
    return true;
}

} // namespace Pictures
