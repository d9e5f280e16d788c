#pragma once

#include "Engine/objects/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class Texture;

// One glyph drawn at one pixel size: where it sits in the atlas and how it is placed on the
// line (pixels, y up from the baseline).
struct GlyphInfo {
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    float xOffset = 0.0f, yOffset = 0.0f; // bottom-left corner of the bitmap from the pen
    float width = 0.0f, height = 0.0f;
    float advance = 0.0f;
    bool valid = false;
};

// A TrueType font read through stb_truetype. Glyphs are drawn on demand, per pixel size, into
// one shared atlas texture (white, coverage in alpha); once a text's glyphs are in, drawing it
// again allocates nothing. The atlas's texture starts with FirstAtlasRows rows and doubles as
// rows fill (a power of two, so the glyphs stay where they are and their v only halves); texts
// built before a growth are built again by the interface (`AtlasGrowths`).
class FontFace {
public:
    // The interface's atlas; a face drawing few glyphs (the screen sketch) takes a smaller one.
    static constexpr int DefaultAtlasSize = 1024;
    static constexpr int FirstAtlasRows = 64;

    // DejaVu Sans from the system's font folder; a missing file gives a face without glyphs and
    // a log error.
    static FontFace LoadDefault(int atlasSize = DefaultAtlasSize);
    // Faces of one file made while another lives read that face's copy of its bytes.
    static FontFace FromFile(const std::string& path, int atlasSize = DefaultAtlasSize);
    explicit FontFace(std::vector<uint8_t> bytes, int atlasSize = DefaultAtlasSize);
    FontFace(FontFace&&) noexcept;
    FontFace& operator=(FontFace&&) noexcept;
    ~FontFace();

    bool Valid() const;
    // Line metrics at a pixel size.
    float Ascent(float pixelSize) const;
    float Descent(float pixelSize) const; // negative
    float LineHeight(float pixelSize) const;
    float Kerning(uint32_t left, uint32_t right, float pixelSize) const;
    // The advance alone (no drawing), for measuring.
    float Advance(uint32_t codepoint, float pixelSize) const;
    // The glyph at a whole pixel size, drawn into the atlas on first use.
    const GlyphInfo& Glyph(uint32_t codepoint, int pixelSize);
    Texture* Atlas() const;
    int AtlasPages() const { return atlasResets_; }
    // How often the atlas of any face has grown in this process.
    static int AtlasGrowths();

private:
    FontFace(std::shared_ptr<const std::vector<uint8_t>> bytes, int atlasSize);

    struct State;
    std::unique_ptr<State> state_;
    int atlasResets_ = 0;
};

} // namespace Engine
