#include "Engine/ui/FontFace.h"

#include "Engine/core/Log.h"
#include "Engine/render/Texture.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>

namespace Engine {

namespace {
// Far above any font the interface draws with (DejaVu Sans is under 1 MB).
constexpr std::streamoff kMaxFontBytes = 64 << 20;
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using FontBytes = std::shared_ptr<const std::vector<uint8_t>>;

// The bytes of font files some face still reads: a second face of the same file (the
// interface's and the screen sketches', each with its own atlas) reads the same copy. Held
// weakly, so the last face to go frees them; any thread may load a face.
struct OpenFonts {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<const std::vector<uint8_t>>, std::less<>> byPath;
};

OpenFonts& Open() {
    static OpenFonts open;
    return open;
}

FontBytes ReadFontFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("font not found: " + path);
        return nullptr;
    }
    // Read at its known size: a vector grown while reading keeps a third more than the font.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A folder "opens" and states a size of many exabytes.
    if (size <= 0 || size > kMaxFontBytes) {
        Log::Error("font not readable: " + path);
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes->data()), size)) {
        Log::Error("font not readable: " + path);
        return nullptr;
    }
    return bytes;
}

int& FontAtlasGrowthCount() {
    static int growths = 0;
    return growths;
}

bool PowerOfTwoRows(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Enough rows for `rows`: the texture doubles, the drawn rows are kept where they are and the
// glyphs' v measured in the new height (a power of two apart, so exactly).
void HoldFontRows(Texture& atlas, int atlasSize, int rows, std::unordered_map<uint64_t, GlyphInfo>& glyphs) {
    const int oldRows = atlas.Height();
    if (rows <= oldRows || oldRows >= atlasSize) return;
    int newRows = oldRows;
    while (newRows < rows && newRows < atlasSize)
        newRows *= 2;
    newRows = std::min(newRows, atlasSize);
    const std::vector<Color32> kept = atlas.Pixels32();
    atlas.Resize(atlasSize, newRows);
    atlas.Fill({255, 255, 255, 0});
    std::copy(kept.begin(), kept.end(), atlas.Data());
    const float scale = static_cast<float>(oldRows) / static_cast<float>(newRows);
    for (auto& entry : glyphs) {
        entry.second.v0 *= scale;
        entry.second.v1 *= scale;
    }
    ++FontAtlasGrowthCount();
}
} // namespace

struct FontFace::State {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    stbtt_fontinfo info{};
    bool valid = false;
    int atlasSize = FontFace::DefaultAtlasSize;
    Ref<Texture> atlas;
    int penX = 1, penY = 1, rowHeight = 0;
    std::unordered_map<uint64_t, GlyphInfo> glyphs;
    std::vector<unsigned char> bitmap;
    GlyphInfo missing;
};

FontFace::FontFace(std::vector<uint8_t> bytes, int atlasSize)
    : FontFace(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), atlasSize) {}

FontFace::FontFace(std::shared_ptr<const std::vector<uint8_t>> bytes, int atlasSize)
    : state_(std::make_unique<State>()) {
    state_->bytes = std::move(bytes);
    state_->atlasSize = std::max(16, atlasSize);
    if (!state_->bytes || state_->bytes->empty()) return;
    const unsigned char* data = state_->bytes->data();
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    state_->valid = offset >= 0 && stbtt_InitFont(&state_->info, data, offset) != 0;
    if (!state_->valid) Log::Error("the font's bytes are not a TrueType font");
}

FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;
FontFace::~FontFace() = default;

int FontFace::AtlasGrowths() { return FontAtlasGrowthCount(); }

FontFace FontFace::FromFile(const std::string& path, int atlasSize) {
    OpenFonts& open = Open();
    std::lock_guard guard(open.lock);
    FontBytes bytes = open.byPath[path].lock();
    if (!bytes) {
        bytes = ReadFontFile(path);
        if (!bytes) return FontFace(std::vector<uint8_t>{}, atlasSize);
        open.byPath[path] = bytes;
    }
    return FontFace(std::move(bytes), atlasSize);
}

FontFace FontFace::LoadDefault(int atlasSize) { return FromFile(kDefaultFont, atlasSize); }

bool FontFace::Valid() const { return state_->valid; }

float FontFace::Ascent(float pixelSize) const {
    if (!state_->valid) return pixelSize * 0.8f;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&state_->info, &ascent, &descent, &gap);
    return static_cast<float>(ascent) * stbtt_ScaleForPixelHeight(&state_->info, pixelSize);
}

float FontFace::Descent(float pixelSize) const {
    if (!state_->valid) return -pixelSize * 0.2f;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&state_->info, &ascent, &descent, &gap);
    return static_cast<float>(descent) * stbtt_ScaleForPixelHeight(&state_->info, pixelSize);
}

float FontFace::LineHeight(float pixelSize) const {
    if (!state_->valid) return pixelSize;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&state_->info, &ascent, &descent, &gap);
    return static_cast<float>(ascent - descent + gap) * stbtt_ScaleForPixelHeight(&state_->info, pixelSize);
}

float FontFace::Kerning(uint32_t left, uint32_t right, float pixelSize) const {
    if (!state_->valid || left == 0) return 0.0f;
    const int kern =
        stbtt_GetCodepointKernAdvance(&state_->info, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(kern) * stbtt_ScaleForPixelHeight(&state_->info, pixelSize);
}

float FontFace::Advance(uint32_t codepoint, float pixelSize) const {
    if (!state_->valid) return 0.0f;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&state_->info, static_cast<int>(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * stbtt_ScaleForPixelHeight(&state_->info, pixelSize);
}

Texture* FontFace::Atlas() const { return state_->atlas.Get(); }

const GlyphInfo& FontFace::Glyph(uint32_t codepoint, int pixelSize) {
    State& s = *state_;
    const int atlasSize = s.atlasSize;
    if (!s.valid || pixelSize <= 0 || pixelSize > 512) return s.missing;
    if (!s.atlas) {
        // The atlas belongs to the current host; a new host starts a fresh one.
        s.glyphs.clear();
        s.penX = s.penY = 1;
        s.rowHeight = 0;
        // Rows are added by powers of two only: an atlas of another size is whole from the start.
        const int rows = PowerOfTwoRows(atlasSize) ? std::min(atlasSize, FirstAtlasRows) : atlasSize;
        Texture* atlas = Texture::Create(atlasSize, rows, "FontAtlas");
        atlas->Fill({255, 255, 255, 0});
        atlas->SetFilter(Sampling::Smooth);
        s.atlas = atlas;
    }
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize);
    if (auto it = s.glyphs.find(key); it != s.glyphs.end()) return it->second;

    const float scale = stbtt_ScaleForPixelHeight(&s.info, static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&s.info, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
    const int w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);
    GlyphInfo glyph;
    glyph.advance = Advance(codepoint, static_cast<float>(pixelSize));
    glyph.valid = true;
    if (w > 0 && h > 0) {
        if (s.penX + w + 1 > atlasSize) {
            s.penX = 1;
            s.penY += s.rowHeight + 1;
            s.rowHeight = 0;
        }
        if (s.penY + h + 1 > atlasSize || w + 2 > atlasSize) {
            // Full: start over; texts rebuild their glyphs on their next change.
            ++atlasResets_;
            Log::Warning("the font atlas is full and starts again");
            s.atlas->Fill({255, 255, 255, 0});
            s.glyphs.clear();
            s.penX = s.penY = 1;
            s.rowHeight = 0;
            if (w + 2 > atlasSize || h + 2 > atlasSize) return s.missing;
        }
        // The glyph's rows and the clear one above it, which a smooth sample at its top reads.
        HoldFontRows(*s.atlas.Get(), atlasSize, s.penY + h + 1, s.glyphs);
        s.bitmap.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        stbtt_MakeCodepointBitmap(&s.info, s.bitmap.data(), w, h, w, scale, scale,
                                  static_cast<int>(codepoint));
        Texture& atlas = *s.atlas.Get();
        // The bitmap's rows run top down; the atlas's bottom up.
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                const uint8_t a = s.bitmap[static_cast<std::size_t>(row * w + col)];
                atlas.SetPixel32(s.penX + col, s.penY + (h - 1 - row), {255, 255, 255, a});
            }
        }
        const float size = static_cast<float>(atlasSize);
        const float rows = static_cast<float>(atlas.Height());
        glyph.u0 = static_cast<float>(s.penX) / size;
        glyph.v0 = static_cast<float>(s.penY) / rows;
        glyph.u1 = static_cast<float>(s.penX + w) / size;
        glyph.v1 = static_cast<float>(s.penY + h) / rows;
        glyph.width = static_cast<float>(w);
        glyph.height = static_cast<float>(h);
        glyph.xOffset = static_cast<float>(x0);
        glyph.yOffset = static_cast<float>(-y1);
        s.penX += w + 1;
        s.rowHeight = std::max(s.rowHeight, h);
        atlas.Apply();
    }
    return s.glyphs.emplace(key, glyph).first->second;
}

} // namespace Engine
