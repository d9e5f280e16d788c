/*
 * Draws the interface pictures (panels, buttons, stars, icons and a pointing hand) as vector
 * shapes painted onto a Canvas. The public Draw functions at the end check the variant name,
 * return false with nothing painted when they do not know it, and otherwise hand over to a private
 * painter. The painters build shapes by union, intersection and subtraction and paint them back to
 * front, so the order of the Fill, Shadow and Outlined calls matters. Panels and buttons use pixel
 * margins from the canvas edges, while stars, icons and the hand scale a design grid to the
 * canvas. Colours come from Params, each with a default.
 */
#include "tools/pictures/Drawers.h"

#include <cmath>

namespace Pictures {

using namespace Parts;

namespace {

const Rgba White{1, 1, 1, 1};

// A raised rounded plate: soft shadow, a darker lip under it, an outline, the face with a
// gloss on its upper part. The flat middle rows stretch cleanly in a nine-slice.
void Plate(Canvas& c, float x0, float y0, float x1, float y1, float radius, Rgba face, Rgba outline, float lip,
           float line) {
    // Both plates share the same sides but are offset by the lip. With y0 = 8, y1 = 88 and lip =
    // 8, the base spans 16 to 88 and the top 8 to 80, so the base shows only in the strip from 80
    // to 88.
    const Shape base = RoundRect(x0, y0 + lip, x1, y1, radius);
    const Shape top = RoundRect(x0, y0, x1, y1 - lip, radius);
    // The shadow falls below only, so the sides stay straight down the stretched middle.
    c.Shadow(Intersect(base, RoundRect(x0 - 50, y1 - radius + 8, x1 + 50, y1 + 50, 0)), 0, line * 0.6f, line * 1.1f,
             {0.05f, 0.05f, 0.15f, 0.3f});
    // The outline is the joined silhouette grown by the line width and filled whole. The base and
    // then the top cover its inside, so this order must stay.
    c.Fill(Grow(Union(base, top), line), outline);
    c.Fill(base, face.Shade(-0.35f));
    c.Fill(top, Linear({0, y0}, face.Shade(0.18f), {0, y1 - lip}, face.Shade(-0.08f)));
    // Gloss across the upper part, kept inside the top border.
    const float inset = line * 1.2f;
    // The corner radius shrinks by the inset so that the gloss corners run parallel to the
    // plate's. The second rectangle cuts the gloss off where its gradient ends: radius 30 gives 27
    // pixels below y0.
    const Shape gloss = Intersect(RoundRect(x0 + inset, y0 + inset, x1 - inset, y1, radius - inset),
                                  RoundRect(x0, y0, x1, y0 + radius * 0.9f, 0));
    c.Fill(gloss, Linear({0, y0}, White.WithAlpha(0.45f), {0, y0 + radius * 0.9f}, White.WithAlpha(0.05f)));
}

// Expects a variant already checked by DrawPanel. Margins and corner radii are plain pixels, so a
// larger canvas only gets a larger middle and the corners keep their size.
void Panel(Canvas& c, const std::string& variant, const Params& p) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // The rectangle overshoots the canvas by 2 pixels on each side, which keeps its own edge out
    // of the picture.
    if (variant == "Plain") {
        // Edge to edge: tinted, it is a rectangle of one colour.
        c.Fill(RoundRect(-2, -2, w + 2, h + 2, 0), p.Colour("face", "#ffffff"));
        return;
    }
    if (variant == "Dark") {
        const Rgba face = p.Colour("face", "#1e2a47e0");
        const Rgba rim = p.Colour("rim", "#8fa3d6");
        const Shape shape = RoundRect(8, 8, w - 8, h - 8, 26);
        c.Shadow(shape, 0, 4, 6, {0, 0, 0.1f, 0.35f});
        c.Fill(shape, face);
        // Shrinking the shape by 3 pixels before taking the ring moves the rim in from the edge of
        // the face.
        c.Fill(Ring(Grow(shape, -3), 3), rim.WithAlpha(0.8f));
        return;
    }
    if (variant == "Plain") {
        // One colour edge to edge: the picture tinted images and fill bars are drawn with.
        c.Fill(RoundRect(0, 0, w, h, 0), p.Colour("face", "#ffffff"));
        return;
    }
    // The well has no shadow, because it must not look raised. Its shading is the shape minus a
    // copy of itself moved 6 pixels down, which leaves a strip along the top only, from y 6 to y
    // 12 on the straight part.
    if (variant == "Inset") {
        const Rgba face = p.Colour("face", "#f3e1c4");
        const Shape shape = RoundRect(6, 6, w - 6, h - 6, 20);
        c.Fill(shape, face);
        // Shade along the top inner edge: the well is sunk into the panel.
        c.Fill(Intersect(shape, Subtract(shape, Move(shape, 0, 6))), face.Shade(-0.25f));
        // Drawn last so that the border lies over the outer edge of the shading strip.
        c.Fill(Ring(shape, 3), face.Shade(-0.4f));
        return;
    }
    // No branch above names Light, the remaining variant DrawPanel admits, so it ends up here. The
    // bottom margin of 12 against 8 at the top leaves room for the shadow below the outline.
    const Rgba face = p.Colour("face", "#fff4df");
    const Rgba outline = p.Colour("outline", "#6b4a2b");
    Plate(c, 10, 8, w - 10, h - 12, 30, face, outline, 8, 5);
}

// Expects a variant checked by DrawButton. The outline is derived from the face, so one parameter
// recolours the whole button.
void Button(Canvas& c, const std::string& variant, const Params& p) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Rgba face = p.Colour("face", "#2ecc71");
    const Rgba outline = OutlineOf(face);
    if (variant == "Round") {
        // The 10 pixels taken off hold the 3 pixel shift of the two discs and the 5 pixel outline,
        // with 2 to spare. On a 128 pixel square r is 54, and the outline runs from y 2 to y 126.
        const float r = std::min(w, h) / 2 - 10;
        const Shape base = Circle(w / 2, h / 2 + 3, r);
        const Shape top = Circle(w / 2, h / 2 - 3, r);
        c.Shadow(base, 0, 3, 6, {0.05f, 0.05f, 0.15f, 0.3f});
        c.Fill(Grow(Union(base, top), 5), outline);
        c.Fill(base, face.Shade(-0.35f));
        c.Fill(top, Linear({0, h / 2 - r}, face.Shade(0.2f), {0, h / 2 + r}, face.Shade(-0.1f)));
        // The gloss is the top disc shrunk by 6 pixels and cut at h / 2 - 3, the height of that
        // disc's centre, so it covers just the upper half.
        c.Fill(Intersect(Grow(top, -6), RoundRect(0, 0, w, h / 2 - 3, 0)),
               Linear({0, h / 2 - r}, White.WithAlpha(0.45f), {0, h / 2}, White.WithAlpha(0.05f)));
        return;
    }
    // Wide has no branch of its own and is the plate in the button's colours.
    Plate(c, 8, 6, w - 8, h - 10, 30, face, outline, 7, 5);
}

// Coordinates are on a 128 unit grid scaled by the shorter side. The grid starts at the top left,
// so a canvas that is not square has its spare room on the right or at the bottom.
void StarPicture(Canvas& c, const std::string& variant, const Params& p) {
    const float s = static_cast<float>(std::min(c.Width(), c.Height())) / 128.0f;
    // Growing the sharp star by 5 units softens its tips. Every later step works from this grown
    // shape.
    const Shape star = Grow(Star(64 * s, 68 * s, 52 * s, 24 * s, 5, 0), 5 * s);
    // The empty star is a socket: its gradient goes from dark at the top to lighter at the bottom,
    // the reverse of the full star, and a 5 unit strip under the upper edges is darkened further.
    if (variant == "Empty") {
        const Rgba face = p.Colour("face", "#3d3d5c");
        c.Fill(Grow(star, 5 * s), face.Shade(-0.3f).WithAlpha(0.9f));
        c.Fill(star, Linear({0, 16 * s}, face.Shade(-0.2f), {0, 120 * s}, face.Shade(0.1f)));
        c.Fill(Intersect(star, Subtract(star, Move(star, 0, 5 * s))), Solid(face.Shade(-0.45f)), 0.8f);
        return;
    }
    const Rgba face = p.Colour("face", "#ffd43b");
    c.Shadow(star, 0, 4 * s, 5 * s, {0.3f, 0.15f, 0, 0.35f});
    c.Outlined(star, Linear({0, 16 * s}, face.Shade(0.35f), {0, 120 * s}, face.Shade(-0.25f)), face.Shade(-0.6f), 5 * s);
    // The star is shrunk by 9 units to keep the highlight clear of the outline, and cut at 64,
    // half of the grid's height.
    c.Fill(Intersect(Grow(star, -9 * s), RoundRect(0, 0, 128 * s, 64 * s, 0)), White.WithAlpha(0.3f));
    Shine(c, 46 * s, 52 * s, 9 * s, 5 * s, -0.7f, 0.7f);
}

// Icon glyphs on a 96 design grid; drawn white with a soft dark shadow so they read on any
// button face.
Shape Arrow(float tipX, float y, float length, float head, float thickness) {
    // The length is measured from the tip and includes the head. For Back the tip is at 14 and the
    // head 30 deep, so the shaft starts at 14 + 18 = 32, inside the triangle that ends at 44, and
    // runs to 82. The overlap avoids a seam.
    return Union(Capsule(tipX + head * 0.6f, y, tipX + length, y, thickness),
                 Grow(Polygon({{tipX, y}, {tipX + head, y - head * 0.85f}, {tipX + head, y + head * 0.85f}}), thickness * 0.35f));
}

Shape Speaker(float s) {
    // The box ends at 30 and the cone starts at 26, so the two overlap and merge into one
    // silhouette.
    return Grow(Union(RoundRect(14 * s, 36 * s, 30 * s, 60 * s, 2 * s),
                      Polygon({{26 * s, 38 * s}, {48 * s, 20 * s}, {48 * s, 76 * s}, {26 * s, 58 * s}})),
                2 * s);
}

Shape Note(float s) {
    // The right note is the left one moved 40 across and 8 up, and the beam climbs by the same 8,
    // so it meets both stems. Each head turns around its own centre and stays in place. Moving one
    // note means moving all these parts together.
    return Union(Union(Rotate(Ellipse(30 * s, 70 * s, 12 * s, 9 * s), 30 * s, 70 * s, -0.35f),
                       Rotate(Ellipse(70 * s, 62 * s, 12 * s, 9 * s), 70 * s, 62 * s, -0.35f)),
                 Union(Union(Capsule(39 * s, 68 * s, 39 * s, 24 * s, 4 * s), Capsule(79 * s, 60 * s, 79 * s, 16 * s, 4 * s)),
                       Grow(Polygon({{39 * s, 20 * s}, {79 * s, 12 * s}, {79 * s, 24 * s}, {39 * s, 32 * s}}), 2 * s)));
}

Shape Slash(float s) { return Capsule(16 * s, 16 * s, 80 * s, 80 * s, 5 * s); }

// Builds the silhouette for a name with s pixels per grid unit and paints nothing. This chain is
// also the list of valid icon names, because DrawIcon asks it whether a name exists, so a new icon
// needs only a new branch.
Shape Glyph(const std::string& name, float s) {
    if (name == "Pause") {
        return Union(RoundRect(24 * s, 18 * s, 42 * s, 78 * s, 6 * s), RoundRect(54 * s, 18 * s, 72 * s, 78 * s, 6 * s));
    }
    if (name == "Play") return Grow(Polygon({{30 * s, 20 * s}, {76 * s, 48 * s}, {30 * s, 76 * s}}), 6 * s);
    if (name == "Restart") {
        // The polygon cuts a wedge from straight up to about 23 degrees above the horizontal on
        // the right. The arrow head starts at x 48, the open end of the arc, centred near the
        // ring's top at y 24.
        const Shape arc = Subtract(Ring(Circle(48 * s, 50 * s, 26 * s), 12 * s),
                                   Polygon({{48 * s, 50 * s}, {48 * s, 0}, {96 * s, 0}, {96 * s, 30 * s}}));
        const Shape head = Grow(Polygon({{48 * s, 8 * s}, {70 * s, 24 * s}, {48 * s, 38 * s}}), 3 * s);
        return Union(arc, head);
    }
    if (name == "Exit") {
        // A door open on its right side with an arrow leaving through it.
        const Shape door = Subtract(Ring(RoundRect(16 * s, 16 * s, 56 * s, 80 * s, 6 * s), 10 * s),
                                    RoundRect(50 * s, 36 * s, 70 * s, 60 * s, 0));
        // The shaft runs at y 48, the middle of the gap from 36 to 60 cut into the door frame, so
        // it passes through without touching the frame.
        const Shape arrow = Union(Capsule(38 * s, 48 * s, 70 * s, 48 * s, 6 * s),
                                  Grow(Polygon({{86 * s, 48 * s}, {68 * s, 34 * s}, {68 * s, 62 * s}}), 3 * s));
        return Union(door, arrow);
    }
    if (name == "Video") {
        return Union(RoundRect(12 * s, 28 * s, 62 * s, 70 * s, 9 * s),
                     Grow(Polygon({{66 * s, 44 * s}, {84 * s, 32 * s}, {84 * s, 66 * s}, {66 * s, 54 * s}}), 3 * s));
    }
    if (name == "Sound" || name == "SoundOff") {
        Shape shape = Speaker(s);
        if (name == "SoundOff") {
            return Union(shape, Union(Capsule(58 * s, 34 * s, 82 * s, 62 * s, 5 * s), Capsule(82 * s, 34 * s, 58 * s, 62 * s, 5 * s)));
        }
        // The grown speaker ends at x 50, so keeping only what lies right of 52 turns the full
        // rings into sound waves clear of the cone.
        const Shape clip = RoundRect(52 * s, 0, 96 * s, 96 * s, 0);
        return Union(shape, Union(Intersect(Ring(Circle(44 * s, 48 * s, 16 * s), 7 * s), clip),
                                  Intersect(Ring(Circle(44 * s, 48 * s, 32 * s), 7 * s), clip)));
    }
    if (name == "Music") return Note(s);
    // A glyph has one colour, so a stroke laid straight over the note would melt into it. Cutting
    // out a slash 6 units wider first leaves a clear band along both sides of the stroke.
    if (name == "MusicOff") return Union(Subtract(Note(s), Grow(Slash(s), 6 * s)), Slash(s));
    if (name == "Settings") {
        Shape gear = Circle(48 * s, 48 * s, 26 * s);
        for (int i = 0; i < 8; ++i) {
            // One tooth at the top is copied every 45 degrees around the centre; i = 2 gives 90
            // degrees. It reaches down to y 30 while the disc starts at y 22, so each tooth is
            // rooted in the disc.
            gear = Union(gear, Rotate(RoundRect(41 * s, 8 * s, 55 * s, 30 * s, 3 * s), 48 * s, 48 * s,
                                      static_cast<float>(i) * Pi / 4.0f));
        }
        return Subtract(gear, Circle(48 * s, 48 * s, 11 * s));
    }
    if (name == "Lock") {
        // Only the part of the ring above y 46 is kept. The body starts at 42, and the 4 shared
        // units join them.
        const Shape shackle = Intersect(Ring(RoundRect(28 * s, 10 * s, 68 * s, 62 * s, 20 * s), 10 * s),
                                        RoundRect(0, 0, 96 * s, 46 * s, 0));
        const Shape body = Subtract(RoundRect(18 * s, 42 * s, 78 * s, 86 * s, 10 * s),
                                    Union(Circle(48 * s, 58 * s, 7 * s), Capsule(48 * s, 60 * s, 48 * s, 72 * s, 3.5f * s)));
        return Union(shackle, body);
    }
    if (name == "Trophy") {
        // The ellipse reaches from y -18 to 62, and cutting it at 14 gives the cup a flat rim. The
        // stem starts at 56 to overlap the bottom of the cup.
        const Shape cup = Intersect(Ellipse(48 * s, 22 * s, 28 * s, 40 * s), RoundRect(0, 14 * s, 96 * s, 96 * s, 0));
        const Shape handles = Intersect(Union(Ring(Circle(22 * s, 34 * s, 12 * s), 7 * s), Ring(Circle(74 * s, 34 * s, 12 * s), 7 * s)),
                                        Subtract(RoundRect(0, 0, 96 * s, 96 * s, 0), RoundRect(26 * s, 0, 70 * s, 96 * s, 0)));
        const Shape stem = Union(RoundRect(42 * s, 56 * s, 54 * s, 72 * s, 2 * s), RoundRect(28 * s, 70 * s, 68 * s, 84 * s, 5 * s));
        return Union(Union(cup, handles), stem);
    }
    if (name == "Back") return Arrow(14 * s, 48 * s, 68 * s, 30 * s, 7 * s);
    // The accessories the character can wear, drawn in their own colour.
    if (name == "Crown") {
        const Shape points = Grow(Polygon({{16 * s, 70 * s},
                                           {14 * s, 28 * s},
                                           {32 * s, 48 * s},
                                           {48 * s, 20 * s},
                                           {64 * s, 48 * s},
                                           {82 * s, 28 * s},
                                           {80 * s, 70 * s}}),
                                  3 * s);
        return Union(points, RoundRect(14 * s, 64 * s, 82 * s, 80 * s, 4 * s));
    }
    if (name == "Bow") {
        // The inner tips at 46 and 50 disappear under the knot, a circle around 48.
        const Shape left = Grow(Polygon({{46 * s, 48 * s}, {12 * s, 24 * s}, {12 * s, 72 * s}}), 5 * s);
        const Shape right = Grow(Polygon({{50 * s, 48 * s}, {84 * s, 24 * s}, {84 * s, 72 * s}}), 5 * s);
        return Union(Union(left, right), Circle(48 * s, 48 * s, 12 * s));
    }
    if (name == "Glasses") {
        const Shape lenses =
            Union(Ring(Circle(28 * s, 52 * s, 17 * s), 7 * s), Ring(Circle(68 * s, 52 * s, 17 * s), 7 * s));
        return Union(lenses, Union(Capsule(42 * s, 46 * s, 54 * s, 46 * s, 3.5f * s),
                                   Union(Capsule(12 * s, 46 * s, 4 * s, 38 * s, 3 * s),
                                         Capsule(84 * s, 46 * s, 92 * s, 38 * s, 3 * s))));
    }
    if (name == "Hat") {
        return Union(RoundRect(28 * s, 14 * s, 68 * s, 70 * s, 6 * s),
                     RoundRect(10 * s, 64 * s, 86 * s, 80 * s, 7 * s));
    }
    // An unknown name gives a shape without a distance function, which DrawIcon tests for.
    return {};
}

// Expects a name Glyph knows. The 96 unit grid is scaled by the shorter side.
void Icon(Canvas& c, const std::string& name, const Params& p) {
    const float s = static_cast<float>(std::min(c.Width(), c.Height())) / 96.0f;
    const Shape glyph = Glyph(name, s);
    const Rgba colour = p.Colour("face", "#ffffff");
    c.Shadow(glyph, 0, 3 * s, 3 * s, {0.05f, 0.05f, 0.2f, 0.45f});
    c.Fill(glyph, Linear({0, 0}, colour, {0, 96 * s}, colour.Shade(-0.12f)));
}

void Finger(Canvas& c, const Params& p) {
    // Only the width sets the scale. The cuff ends at 156 units, so a canvas 128 pixels wide must
    // be more than 156 high to show the whole hand.
    const float s = static_cast<float>(c.Width()) / 128.0f;
    const Rgba glove = p.Colour("face", "#ffffff");
    const Rgba outline = p.Colour("outline", "#2d3047");
    // A gloved hand pointing up: the index finger, three folded fingers, the thumb and a cuff.
    const Shape index = Capsule(54 * s, 22 * s, 54 * s, 96 * s, 13 * s);
    Shape folded = Capsule(74 * s, 84 * s, 74 * s, 96 * s, 11 * s);
    folded = Union(folded, Capsule(94 * s, 90 * s, 94 * s, 102 * s, 10.5f * s));
    folded = Union(folded, Capsule(110 * s, 98 * s, 110 * s, 110 * s, 9.5f * s));
    const Shape palm = RoundRect(36 * s, 86 * s, 116 * s, 142 * s, 26 * s);
    const Shape thumb = Capsule(40 * s, 118 * s, 22 * s, 92 * s, 11 * s);
    // Joining the parts first gives one outline around the hand instead of one around each finger.
    // The lines between the fingers are therefore added later, at x 84 and 102, midway between the
    // finger centres 74, 94 and 110.
    const Shape hand = Union(Union(index, folded), Union(palm, thumb));
    const Shape cuff = RoundRect(40 * s, 136 * s, 112 * s, 156 * s, 7 * s);
    c.Shadow(Union(hand, cuff), 3 * s, 4 * s, 4 * s, {0, 0, 0.1f, 0.35f});
    // The cuff goes first so that the palm, which reaches down to 142, covers the cuff's top edge
    // at 136.
    c.Outlined(cuff, Solid(glove.Shade(-0.12f)), outline, 5 * s);
    c.Outlined(hand, Linear({0, 20 * s}, glove, {0, 140 * s}, glove.Shade(-0.12f)), outline, 5 * s);
    // Creases between the folded fingers.
    for (float x : {84.0f, 102.0f}) c.Fill(Capsule(x * s, 92 * s, x * s, 104 * s, 1.8f * s), outline);
    c.Fill(Capsule(60 * s, 122 * s, 90 * s, 124 * s, 1.8f * s), outline.WithAlpha(0.5f));
    Shine(c, 48 * s, 40 * s, 3.5f * s, 10 * s, 0.0f, 0.8f);
}

} // namespace

// Light and the other three names are listed here because Panel itself draws the light plate for
// any name it has no branch for.
bool DrawPanel(Canvas& canvas, const std::string& variant, const Params& params) {
    if (variant != "Light" && variant != "Dark" && variant != "Inset" && variant != "Plain") return false;
    Panel(canvas, variant, params);
    return true;
}

bool DrawButton(Canvas& canvas, const std::string& variant, const Params& params) {
    if (variant != "Wide" && variant != "Round") return false;
    Button(canvas, variant, params);
    return true;
}

bool DrawStar(Canvas& canvas, const std::string& variant, const Params& params) {
    if (variant != "Full" && variant != "Empty") return false;
    StarPicture(canvas, variant, params);
    return true;
}

bool DrawIcon(Canvas& canvas, const std::string& variant, const Params& params) {
    // The glyph is built once at scale 1 just to see whether the name exists, then again in Icon
    // at the real size.
    if (!Glyph(variant, 1.0f).distance) return false;
    Icon(canvas, variant, params);
    return true;
}

// There is a single hand, so the variant is ignored and the result is always true.
bool DrawFinger(Canvas& canvas, const std::string& /*variant*/, const Params& params) {
    Finger(canvas, params);
    return true;
}

} // namespace Pictures
