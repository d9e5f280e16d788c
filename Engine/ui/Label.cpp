/*
 * Turns a string into textured rectangles in three steps that depend on each other. Parse decodes
 * the text and its colour tags into glyphs_, Measure splits glyphs_ into lines_ for one pixel
 * size, and BuildMesh places each line and emits its glyphs. Both lists are scratch space shared
 * by PreferredSize and BuildMesh, so each of these parses again, and lines_ holds whatever the
 * last Measure call left. Measuring and placing in BuildMesh happen in screen pixels, and the
 * corners are divided by the surface's scale factor at the end.
 */
#include "Engine/ui/Label.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/render/Texture.h"
#include "Engine/ui/FontFace.h"
#include "Engine/ui/Interface.h"
#include "Engine/ui/Surface.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa"; false for anything else.
bool ParseHexColor(std::string_view text, Color32& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 255 and keeps that value when the text has only six digits.
    uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 1, p = 0; i < text.size(); i += 2, ++p) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // Two digits make one byte: "80" gives 8 * 16 + 0 = 128.
        parts[p] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// One code point from UTF-8; a broken sequence gives U+FFFD and moves one byte on.
uint32_t NextCodepoint(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t first = byte(i);
    int extra = first < 0x80         ? 0
                : (first >> 5) == 6  ? 1
                : (first >> 4) == 14 ? 2
                : (first >> 3) == 30 ? 3
                                     : -1;
    // Rejects a stray continuation byte and a sequence cut off by the end of the string, so the
    // loop below never reads past it. A one-byte character always passes, since i is below the
    // size.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. For E2 82 AC the value goes from 2 to 0x82 to 0x20AC.
    uint32_t cp = extra == 0 ? first : first & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        const uint8_t next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}
} // namespace

void Label::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    SetVerticesDirty();
}

void Label::SetFontSize(int size) {
    size = std::clamp(size, 1, 300);
    if (size == fontSize_) return;
    fontSize_ = size;
    SetVerticesDirty();
}

// Unlike SetText and SetFontSize, this and the setters below mark the mesh dirty even when the
// value stays the same.
void Label::SetAlignment(TextAlign align) {
    align_ = align;
    SetVerticesDirty();
}

void Label::SetLineSpacing(float spacing) {
    lineSpacing_ = std::isfinite(spacing) ? spacing : 1.0f;
    SetVerticesDirty();
}

void Label::SetWrap(bool wrap) {
    wrap_ = wrap;
    SetVerticesDirty();
}

void Label::SetRichText(bool rich) {
    richText_ = rich;
    SetVerticesDirty();
}

void Label::SetBestFit(bool on, int minSize, int maxSize) {
    bestFit_ = on;
    minSize_ = std::clamp(minSize, 1, 300);
    // The upper bound is clamped against the minimum already stored, so the range is never
    // reversed: 50 and 20 become 50 to 50.
    maxSize_ = std::clamp(maxSize, minSize_, 300);
    SetVerticesDirty();
}

void Label::SetFont(FontFace* font) {
    font_ = font;
    SetVerticesDirty();
}

// The label holds a plain pointer, so a font that was set must stay alive while the label uses it.
FontFace& Label::Face() const { return font_ ? *font_ : GetHost().Ui().DefaultFont(); }

Texture* Label::MainTexture() const { return Face().Atlas(); }

void Label::Parse() {
    glyphs_.clear();
    std::vector<Color32>& stack = colorStack_; // colour tags nest
    stack.clear();
    // Untagged text is white so that the label's own colour passes through unchanged when
    // BuildMesh multiplies the two.
    const Color32 base{255, 255, 255, 255};
    Color32 current = base;
    std::size_t i = 0;
    while (i < text_.size()) {
        if (richText_ && text_[i] == '<') {
            const std::size_t close = text_.find('>', i);
            // A '<' without a closing '>' and a tag that is not recognised fall through and are
            // shown as ordinary text.
            if (close != std::string::npos) {
                const std::string_view tag(text_.data() + i + 1, close - i - 1);
                Color32 color;
                if (tag.starts_with("color=") && ParseHexColor(tag.substr(6), color)) {
                    stack.push_back(current);
                    current = color;
                    i = close + 1;
                    continue;
                }
                if (tag == "/color") {
                    // Returns to the colour that was current before the matching opening tag. A
                    // surplus closing tag falls back to white and is still swallowed.
                    current = stack.empty() ? base : stack.back();
                    if (!stack.empty()) stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        glyphs_.push_back({NextCodepoint(text_, i), current});
    }
}

// Needs glyphs_ filled by Parse. Line ends are exclusive, and even empty text yields one line, so
// callers can use lines_.size() - 1 as the number of gaps.
float Label::Measure(float pixelSize, float wrapWidth) {
    FontFace& face = Face();
    lines_.clear();
    int begin = 0;
    float width = 0.0f, widest = 0.0f;
    int lastSpace = -1;
    float widthAtSpace = 0.0f;
    const int count = static_cast<int>(glyphs_.size());
    for (int i = 0; i < count; ++i) {
        const uint32_t cp = glyphs_[static_cast<std::size_t>(i)].codepoint;
        if (cp == '\n') {
            lines_.push_back({begin, i, width});
            widest = std::max(widest, width);
            begin = i + 1;
            width = 0.0f;
            lastSpace = -1;
            continue;
        }
        // The first glyph of a line gets 0 as its predecessor, so no kerning reaches across a line
        // break.
        const uint32_t prev = i > begin ? glyphs_[static_cast<std::size_t>(i - 1)].codepoint : 0;
        const float advance = face.Advance(cp, pixelSize) + face.Kerning(prev, cp, pixelSize);
        if (cp == ' ') {
            lastSpace = i;
            // Taken before the space is added, so a line broken here does not count it in its
            // width or alignment.
            widthAtSpace = width;
        }
        // A line keeps at least one glyph however narrow the room is, which lets the loop advance.
        // A space never starts a break itself. With advances of 10, no kerning and a width of 40,
        // "ab cd" overflows at 'd' and breaks at the space into two lines of width 20.
        if (wrap_ && wrapWidth > 0.0f && width + advance > wrapWidth && i > begin && cp != ' ') {
            // A space that opens the line is no break point, as breaking there would leave an
            // empty line.
            if (lastSpace >= begin && lastSpace > begin) {
                lines_.push_back({begin, lastSpace, widthAtSpace});
                widest = std::max(widest, widthAtSpace);
                begin = lastSpace + 1;
                // The loop's increment brings i back to begin, so the glyphs after the space are
                // measured again on the new line.
                i = begin - 1;
                width = 0.0f;
                lastSpace = -1;
                continue;
            }
            // With no usable space the word is split, and the current glyph opens the next line.
            lines_.push_back({begin, i, width});
            widest = std::max(widest, width);
            begin = i;
            width = 0.0f;
            lastSpace = -1;
        }
        width += advance;
    }
    lines_.push_back({begin, count, width});
    return std::max(widest, width);
}

Vector2 Label::PreferredSize() {
    Parse();
    FontFace& face = Face();
    const bool wrap = wrap_;
    wrap_ = false;
    const float width = Measure(static_cast<float>(fontSize_), 0.0f);
    wrap_ = wrap;
    const float line = face.LineHeight(static_cast<float>(fontSize_));
    // Line spacing applies to the gaps only. Three lines of height 20 at spacing 1.5 need 20 * 1.5
    // * 2 + 20 = 80.
    return {width, line * lineSpacing_ * static_cast<float>(lines_.size() - 1) + line};
}

void Label::BuildMesh(VertexStream& stream) {
    const RectangleTransform* rect = Frame();
    if (rect == nullptr) return;
    Parse();
    FontFace& face = Face();
    const Engine::Rect area = rect->GetRect();
    Surface* surface = GetSurface();
    const float scale = surface ? surface->ScaleFactor() : 1.0f;
    const auto fits = [&](int size) {
        const float px = static_cast<float>(size) * scale;
        const float widest = Measure(px, area.width * scale);
        const float line = face.LineHeight(px);
        const float height = line * lineSpacing_ * static_cast<float>(lines_.size() - 1) + line;
        // Half a pixel of tolerance keeps rounding errors from rejecting a size that just fits.
        return widest <= area.width * scale + 0.5f && height <= area.height * scale + 0.5f;
    };
    int size = fontSize_;
    if (bestFit_) {
        int low = minSize_, high = maxSize_;
        // The smallest size is the result when nothing fits. The search relies on smaller sizes
        // fitting whenever a larger one does; for 10 to 40 it tries 25 first, then 33 if that
        // fits.
        size = minSize_;
        while (low <= high) {
            const int mid = (low + high) / 2;
            if (fits(mid)) {
                size = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
    }
    shownSize_ = size;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    const float px = static_cast<float>(pixelSize);
    // Measured again because lines_ may come from a rejected trial size, and because the pixel
    // size is now rounded to a whole number.
    Measure(px, area.width * scale);
    const float inverse = 1.0f / scale;
    const float line = face.LineHeight(px) * lineSpacing_;
    const float block = line * static_cast<float>(lines_.size() - 1) + face.LineHeight(px);
    // Relies on TextAlign listing three columns per row: MiddleRight is 5, so column 2 and row 1.
    const int column = static_cast<int>(align_) % 3, row = static_cast<int>(align_) / 3;
    // Top of the block in screen pixels relative to the rectangle's top.
    const float areaTop = area.YMax() * scale;
    float top = areaTop;
    if (row == 1) top = areaTop - (area.height * scale - block) * 0.5f;
    // Y runs upwards here, so the top of a bottom-aligned block lies one block height above the
    // lower edge.
    if (row == 2) top = area.YMin() * scale + block;
    const Color32 tint = ToColor32(GetColor());
    float baseline = top - face.Ascent(px);
    for (const Line& l : lines_) {
        float pen = area.XMin() * scale;
        if (column == 1) pen += (area.width * scale - l.width) * 0.5f;
        if (column == 2) pen += area.width * scale - l.width;
        // Whole pixels keep glyphs from blurring between texels.
        pen = std::floor(pen + 0.5f);
        const float y = std::floor(baseline + 0.5f);
        for (int i = l.begin; i < l.end; ++i) {
            const Glyphed& g = glyphs_[static_cast<std::size_t>(i)];
            const uint32_t prev = i > l.begin ? glyphs_[static_cast<std::size_t>(i - 1)].codepoint : 0;
            pen += face.Kerning(prev, g.codepoint, px);
            const GlyphInfo& glyph = face.Glyph(g.codepoint, pixelSize);
            // A glyph without width, such as a blank, emits no rectangle but still moves the pen.
            if (glyph.width > 0.0f) {
                const float x0 = std::floor(pen + 0.5f) + glyph.xOffset, y0 = y + glyph.yOffset;
                // The products are computed as int before the division, so they don't overflow a
                // byte: 128 * 128 / 255 gives 64.
                const Color32 c{static_cast<uint8_t>(g.color.r * tint.r / 255),
                                static_cast<uint8_t>(g.color.g * tint.g / 255),
                                static_cast<uint8_t>(g.color.b * tint.b / 255),
                                static_cast<uint8_t>(g.color.a * tint.a / 255)};
                stream.AddRect(x0 * inverse, y0 * inverse, (x0 + glyph.width) * inverse,
                               (y0 + glyph.height) * inverse, c, {glyph.u0, glyph.v0}, {glyph.u1, glyph.v1});
            }
            pen += glyph.advance;
        }
        baseline -= line;
    }
}

} // namespace Engine
