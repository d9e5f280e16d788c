#include "Engine/render/Rasterizer.h"

#include "Engine/render/Material.h"
#include "Engine/render/Shader.h"
#include "Engine/render/Texture.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUABB_WIDE_LANES 1
#endif

namespace Engine {

namespace {
// Clip space is cut a little beyond the view, so rounding at the border never drops a pixel
// and sub-pixel positions stay far from overflowing.
constexpr float kGuardBand = 4.0f;
constexpr int kPlaneCount = 6;

float PlaneDistance(const Vector4& p, int plane) {
    switch (plane) {
    case 0:
        return p.x + kGuardBand * p.w;
    case 1:
        return kGuardBand * p.w - p.x;
    case 2:
        return p.y + kGuardBand * p.w;
    case 3:
        return kGuardBand * p.w - p.y;
    case 4:
        return p.z + p.w;
    default:
        return p.w - p.z;
    }
}

int64_t ToFixed(float pixels) {
    return static_cast<int64_t>(std::floor(static_cast<double>(pixels) * 256.0 + 0.5));
}

// A clip-space coordinate as a target position in 1/256 pixels: the viewport's start plus the
// coordinate's share of its size.
int64_t ToTarget(float clip, float invW, float start, float size) {
    return ToFixed(start + (clip * invW * 0.5f + 0.5f) * size);
}

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

uint8_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 254.5f) return 255;
    return static_cast<uint8_t>(v + 0.5f);
}

struct Corner {
    int64_t x, y;
    float invW, u, v, r, g, b, a;
};

struct Fill {
    Texture* target;
    PixelRect scissor;
    const Texture* source;
    bool bilinear;
    bool affine;
    bool flatColor;
    std::vector<ColumnRead>* columns;
};

struct AlphaBlendOp {
    void operator()(Color32& dst, Color32 texel, Color32 tint, float, float, int, int) const {
        dst = PixelMath::BlendOver(PixelMath::Modulate(texel, tint), dst);
    }
};
struct CopyOp {
    void operator()(Color32& dst, Color32 texel, Color32 tint, float, float, int, int) const {
        dst = PixelMath::Modulate(texel, tint);
    }
};
struct ProgramOp {
    PixelProgram program;
    PassContext context;
    void operator()(Color32& dst, Color32 texel, Color32 tint, float u, float v, int x, int y) const {
        PixelInput in;
        in.texel = texel;
        in.tint = tint;
        in.destination = dst;
        in.uv = {u, v};
        in.x = x;
        in.y = y;
        dst = program(context, in);
    }
};

// Edge (p -> q) is owned on its own line when it runs up, or left along a row; the opposite
// traversal of a shared edge is then never owned, so no pixel is drawn twice.
int64_t Bias(const Corner& p, const Corner& q) {
    const int64_t dy = q.y - p.y, dx = q.x - p.x;
    return (dy > 0 || (dy == 0 && dx < 0)) ? 0 : -1;
}

// `count` pixels set to `colour`, four at a store: the compiler keeps a plain fill of the
// four-byte colour to one pixel a store.
inline void FillPixels(Color32* row, int64_t count, Color32 colour) {
    int64_t i = 0;
#if defined(__SSE2__)
    int32_t bits;
    std::memcpy(&bits, &colour, sizeof bits);
    const __m128i four = _mm_set1_epi32(bits);
    for (; i + 8 <= count; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i + 4), four);
    }
    if (i + 4 <= count) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), four);
        i += 4;
    }
#endif
    for (; i < count; ++i)
        row[i] = colour;
}

#if defined(QUABB_WIDE_LANES)
// Whether the processor has 256-bit integer lanes; asked once.
bool HasWideLanes() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

// The blend of PutRun eight pixels at a time in 16-bit lanes (unpacking and packing work within
// each half, so the pixels come back in their order), the same steps as the four-pixel loop:
// it gives the same bytes. How many pixels it did.
__attribute__((target("avx2"))) int64_t BlendRunWide(uint8_t* bytes, int64_t count, uint8_t inverse,
                                                     const uint8_t (&add)[4]) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keep = _mm256_set1_epi16(inverse);
    const __m256i adds = _mm256_setr_epi16(add[0], add[1], add[2], add[3], add[0], add[1], add[2], add[3],
                                           add[0], add[1], add[2], add[3], add[0], add[1], add[2], add[3]);
    const __m256i rounding = _mm256_set1_epi16(128);
    const __m256i by257 = _mm256_set1_epi16(257);
    int64_t done = 0;
    for (; done + 8 <= count; done += 8) {
        auto* at = reinterpret_cast<__m256i*>(bytes + done * 4);
        const __m256i under = _mm256_loadu_si256(at);
        const __m256i low =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(under, zero), keep), rounding);
        const __m256i high =
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(under, zero), keep), rounding);
        _mm256_storeu_si256(at, _mm256_packus_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(low, by257), adds),
                                                    _mm256_add_epi16(_mm256_mulhi_epu16(high, by257), adds)));
    }
    return done;
}
#endif

// `count` pixels given one colour by the engine's own passes. Blending an opaque colour over
// anything gives the colour itself, and a clear one leaves the pixel as it is, so most runs
// are plain fills; the rest blend byte by byte in a loop the compiler vectorises.
template <class Op> inline void PutRun(Color32* row, int64_t count, Color32 colour) {
    if (count == 1) {
        *row = std::is_same_v<Op, CopyOp> ? colour : PixelMath::BlendOver(colour, *row);
        return;
    }
    if (std::is_same_v<Op, CopyOp> || colour.a == 255) {
        FillPixels(row, count, colour);
        return;
    }
    if (colour.a == 0) return;
    const uint8_t inverse = static_cast<uint8_t>(255 - colour.a);
    const uint8_t add[4] = {PixelMath::Multiply(colour.r, colour.a), PixelMath::Multiply(colour.g, colour.a),
                            PixelMath::Multiply(colour.b, colour.a), colour.a};
    uint8_t* bytes = reinterpret_cast<uint8_t*>(row);
    static_assert(sizeof(Color32) == 4);
    int64_t start = 0;
#if defined(QUABB_WIDE_LANES)
    if (count >= 8 && HasWideLanes()) start = BlendRunWide(bytes, count, inverse, add);
#endif
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes, PixelMath::Multiply's steps all fitting 16 bits.
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i keep = _mm_set1_epi16(inverse);
        const __m128i adds = _mm_setr_epi16(add[0], add[1], add[2], add[3], add[0], add[1], add[2], add[3]);
        const __m128i rounding = _mm_set1_epi16(128);
        const __m128i by257 = _mm_set1_epi16(257);
        // (v + (v >> 8)) >> 8 is v * 257 >> 16 for every 16-bit v: one multiply's high half.
        const auto times = [&](__m128i lanes) {
            const __m128i v = _mm_add_epi16(_mm_mullo_epi16(lanes, keep), rounding);
            return _mm_add_epi16(_mm_mulhi_epu16(v, by257), adds);
        };
        for (; start + 4 <= count; start += 4) {
            auto* at = reinterpret_cast<__m128i*>(bytes + start * 4);
            const __m128i under = _mm_loadu_si128(at);
            _mm_storeu_si128(at, _mm_packus_epi16(times(_mm_unpacklo_epi8(under, zero)),
                                                  times(_mm_unpackhi_epi8(under, zero))));
        }
    }
#endif
    for (int64_t i = start * 4; i < count * 4; i += 4) {
        bytes[i] = static_cast<uint8_t>(add[0] + PixelMath::Multiply(bytes[i], inverse));
        bytes[i + 1] = static_cast<uint8_t>(add[1] + PixelMath::Multiply(bytes[i + 1], inverse));
        bytes[i + 2] = static_cast<uint8_t>(add[2] + PixelMath::Multiply(bytes[i + 2], inverse));
        bytes[i + 3] = static_cast<uint8_t>(add[3] + PixelMath::Multiply(bytes[i + 3], inverse));
    }
}

// The texel a column reads on a row whose texels are `lower` (and `upper`, the next row up,
// `ty` towards it, for bilinear reads).
template <bool kBilinear>
inline Color32 ColumnTexel(const ColumnRead& column, const Color32* lower, const Color32* upper, uint32_t ty) {
    if constexpr (!kBilinear) {
        return lower[column.first];
    } else {
        return Texture::MixTexels(lower[column.first], lower[column.second], upper[column.first],
                                  upper[column.second], column.weight, ty);
    }
}

// `count` pixels of one row through their columns' reads: tinted unless the tint is white (a
// white tint changes no byte), stored where the result is known to be opaque or the pass
// copies, else blended. Everything the loop needs is local, so the writes cannot make the
// compiler read it again.
// `unweighted`: every column reads its first texel alone (weight none), as a picture drawn at
// its own width does, so only the rows are mixed.
template <bool kTinted, bool kStore>
void MixColumns(Color32* out, const ColumnRead* columns, int64_t count, const Color32* lower,
                const Color32* upper, uint32_t ty, Color32 tint, bool unweighted);

template <bool kBilinear, bool kTinted, bool kStore>
void ReadColumns(Color32* out, const ColumnRead* columns, int64_t count, const Color32* lower,
                 const Color32* upper, uint32_t ty, Color32 tint, bool unweighted) {
    if constexpr (kBilinear) {
        MixColumns<kTinted, kStore>(out, columns, count, lower, upper, ty, tint, unweighted);
        return;
    }
    if constexpr (!kBilinear && !kTinted && kStore) {
        // Runs of texels in a row are copied as they are.
        for (int64_t i = 0; i < count;) {
            const int64_t n = std::min<int64_t>(columns[i].run, count - i);
            std::memcpy(out + i, lower + columns[i].first, static_cast<std::size_t>(n) * sizeof(Color32));
            i += n;
        }
        return;
    }
    for (int64_t i = 0; i < count; ++i) {
        Color32 colour = ColumnTexel<kBilinear>(columns[i], lower, upper, ty);
        if constexpr (kTinted) colour = PixelMath::Modulate(colour, tint);
        // Blending an opaque colour gives the colour, a clear one leaves the pixel.
        if (kStore || colour.a == 255)
            out[i] = colour;
        else if (colour.a != 0)
            out[i] = PixelMath::BlendOver(colour, out[i]);
    }
}

#if defined(__SSE2__)
// Four pixels' texels as one vector.
inline __m128i Gather4(const Color32* row, const ColumnRead* columns, int32_t ColumnRead::*which) {
    int32_t texels[4];
    for (int k = 0; k < 4; ++k)
        std::memcpy(&texels[k], row + columns[k].*which, 4);
    return _mm_setr_epi32(texels[0], texels[1], texels[2], texels[3]);
}

// PixelMath::Multiply on eight 16-bit lanes of bytes: every step fits 16 bits.
inline __m128i Multiply8(__m128i a, __m128i b) {
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    // (v + (v >> 8)) >> 8 is v * 257 >> 16 for every 16-bit v.
    return _mm_mulhi_epu16(v, _mm_set1_epi16(257));
}

// Texture::Mix on eight lanes, `right` the weight towards `b` (0..256).
inline __m128i Mix8(__m128i a, __m128i b, __m128i right) {
    const __m128i left = _mm_sub_epi16(_mm_set1_epi16(256), right);
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, left), _mm_mullo_epi16(b, right)),
                                      _mm_set1_epi16(128));
    return _mm_srli_epi16(sum, 8);
}

// The bilinear reads of `count` pixels, as Texture::MixTexels and PixelMath give them, four
// pixels at a time in 16-bit lanes: every intermediate value fits (255 * 256 + 128 at most).
// Blending keeps to what it must: four opaque pixels are stored, four clear ones skipped, and
// only a group with alpha between is blended (which gives those same bytes for its opaque and
// clear pixels).
template <bool kTinted, bool kStore>
void MixColumns(Color32* out, const ColumnRead* columns, int64_t count, const Color32* lower,
                const Color32* upper, uint32_t ty, Color32 tint, bool unweighted) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i up = _mm_set1_epi16(static_cast<int16_t>(ty));
    const __m128i tints = _mm_setr_epi16(tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b, tint.a);
    const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i bytes255 = _mm_set1_epi8(static_cast<char>(-1));
    // Two pixels' halves of a group: mixed, tinted.
    const auto half = [&](__m128i a, __m128i b, __m128i c, __m128i d, __m128i right) {
        const __m128i bottom = Mix8(a, b, right), top = Mix8(c, d, right);
        __m128i mixed = Mix8(bottom, top, up);
        if constexpr (kTinted) mixed = Multiply8(mixed, tints);
        return mixed;
    };
    // Rows only: a mix along u by weight none gives the first texel.
    const auto rowsOnly = [&](__m128i a, __m128i c) {
        __m128i mixed = Mix8(a, c, up);
        if constexpr (kTinted) mixed = Multiply8(mixed, tints);
        return mixed;
    };
    const auto group = [&](const ColumnRead* c, uint8_t* target) {
        __m128i low, high;
        if (unweighted) {
            // Four columns reading texels side by side are one load.
            const bool side = c[0].run >= 4;
            const __m128i a = side ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + c[0].first))
                                   : Gather4(lower, c, &ColumnRead::first);
            const __m128i cc = side ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + c[0].first))
                                    : Gather4(upper, c, &ColumnRead::first);
            low = rowsOnly(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(cc, zero));
            high = rowsOnly(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(cc, zero));
        } else {
            const __m128i a = Gather4(lower, c, &ColumnRead::first),
                          b = Gather4(lower, c, &ColumnRead::second);
            const __m128i cc = Gather4(upper, c, &ColumnRead::first),
                          d = Gather4(upper, c, &ColumnRead::second);
            const auto w = [c](int k) { return static_cast<int16_t>(c[k].weight); };
            const __m128i rightLow = _mm_setr_epi16(w(0), w(0), w(0), w(0), w(1), w(1), w(1), w(1));
            const __m128i rightHigh = _mm_setr_epi16(w(2), w(2), w(2), w(2), w(3), w(3), w(3), w(3));
            low = half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(cc, zero),
                       _mm_unpacklo_epi8(d, zero), rightLow);
            high = half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(cc, zero),
                        _mm_unpackhi_epi8(d, zero), rightHigh);
        }
        const __m128i mixed = _mm_packus_epi16(low, high);
        auto* at = reinterpret_cast<__m128i*>(target);
        if constexpr (kStore) {
            _mm_storeu_si128(at, mixed);
        } else {
            constexpr int kAlphaBits = 0x8888;
            const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(mixed, bytes255)) & kAlphaBits;
            if (opaque == kAlphaBits) {
                _mm_storeu_si128(at, mixed);
                return;
            }
            const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(mixed, zero)) & kAlphaBits;
            if (clear == kAlphaBits) return;
            // Over the target by the colour's alpha: its channels times alpha (its alpha times
            // one), the target's times the rest.
            const __m128i under = _mm_loadu_si128(at);
            const auto over = [&](__m128i colour, __m128i below) {
                const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(colour, 0xFF), 0xFF);
                const __m128i take = _mm_or_si128(alpha, alphaLanes);
                const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
                return _mm_add_epi16(Multiply8(colour, take), Multiply8(below, keep));
            };
            const __m128i blended = _mm_packus_epi16(over(low, _mm_unpacklo_epi8(under, zero)),
                                                     over(high, _mm_unpackhi_epi8(under, zero)));
            _mm_storeu_si128(at, blended);
        }
    };
    // One call of `group`, so it is inlined: the last pixels go through a group of four padded
    // with the last column's read.
    ColumnRead padded[4];
    Color32 pixels[4];
    for (int64_t i = 0; i < count; i += 4) {
        const bool whole = i + 4 <= count;
        const auto n = static_cast<std::size_t>(whole ? 4 : count - i);
        if (!whole) {
            for (std::size_t k = 0; k < 4; ++k) {
                const auto from = i + static_cast<int64_t>(std::min(k, n - 1));
                padded[k] = columns[from];
                // The padding repeats a column: no longer texels side by side.
                padded[k].run = 1;
                pixels[k] = out[from];
            }
        }
        group(whole ? columns + i : padded, reinterpret_cast<uint8_t*>(whole ? out + i : pixels));
        if (!whole) std::copy_n(pixels, n, out + i);
    }
}
#else
// The bilinear reads of `count` pixels, as Texture::MixTexels and PixelMath give them, in
// chunks: the texels of a chunk are gathered into byte rows first, so the mixing, tinting and
// blending are plain loops over bytes that the compiler vectorises. Every intermediate value
// fits 16 bits: 255 * 256 + 128 at most.
template <bool kTinted, bool kStore>
void MixColumns(Color32* out, const ColumnRead* columns, int64_t count, const Color32* lower,
                const Color32* upper, uint32_t ty, Color32 tint, bool) {
    constexpr int kChunk = 64;
    constexpr int kBytes = kChunk * 4;
    alignas(16) uint8_t a[kBytes], b[kBytes], c[kBytes], d[kBytes], mixed[kBytes], keep[kBytes], take[kBytes];
    alignas(16) uint16_t weight[kBytes];
    alignas(16) uint8_t tints[kBytes];
    if constexpr (kTinted) {
        for (int j = 0; j < kBytes; j += 4) {
            tints[j] = tint.r;
            tints[j + 1] = tint.g;
            tints[j + 2] = tint.b;
            tints[j + 3] = tint.a;
        }
    }
    const auto up = static_cast<uint16_t>(ty), down = static_cast<uint16_t>(256u - ty);
    for (int64_t at = 0; at < count; at += kChunk) {
        const int n = static_cast<int>(std::min<int64_t>(kChunk, count - at));
        for (int i = 0; i < n; ++i) {
            const ColumnRead& column = columns[at + i];
            std::memcpy(a + 4 * i, lower + column.first, 4);
            std::memcpy(b + 4 * i, lower + column.second, 4);
            std::memcpy(c + 4 * i, upper + column.first, 4);
            std::memcpy(d + 4 * i, upper + column.second, 4);
            const auto w = static_cast<uint16_t>(column.weight);
            weight[4 * i] = weight[4 * i + 1] = weight[4 * i + 2] = weight[4 * i + 3] = w;
        }
        const int bytes = 4 * n;
        for (int j = 0; j < bytes; ++j) {
            const uint16_t right = weight[j], left = static_cast<uint16_t>(256u - right);
            const auto bottom = static_cast<uint16_t>(static_cast<uint16_t>(a[j] * left + b[j] * right + 128u) >> 8);
            const auto top = static_cast<uint16_t>(static_cast<uint16_t>(c[j] * left + d[j] * right + 128u) >> 8);
            mixed[j] = static_cast<uint8_t>(static_cast<uint16_t>(bottom * down + top * up + 128u) >> 8);
        }
        if constexpr (kTinted) {
            for (int j = 0; j < bytes; ++j)
                mixed[j] = PixelMath::Multiply(mixed[j], tints[j]);
        }
        auto* target = reinterpret_cast<uint8_t*>(out + at);
        if constexpr (kStore) {
            std::memcpy(target, mixed, static_cast<std::size_t>(bytes));
        } else {
            // Over the target by the colour's alpha: its channels times alpha (its alpha times
            // one), the target's times the rest.
            for (int i = 0; i < n; ++i) {
                const uint8_t alpha = mixed[4 * i + 3];
                take[4 * i] = take[4 * i + 1] = take[4 * i + 2] = alpha;
                take[4 * i + 3] = 255;
                keep[4 * i] = keep[4 * i + 1] = keep[4 * i + 2] = keep[4 * i + 3] = static_cast<uint8_t>(255 - alpha);
            }
            for (int j = 0; j < bytes; ++j)
                target[j] = static_cast<uint8_t>(PixelMath::Multiply(mixed[j], take[j]) +
                                                 PixelMath::Multiply(target[j], keep[j]));
        }
    }
}

#endif

// Each column's read of texel row `row` mixed along u alone, as the first step of
// Texture::MixTexels gives it: a smooth read of two rows is then these mixes of both rows
// mixed by the weight between them.
void MixAcross(Color32* out, const ColumnRead* columns, int64_t count, const Color32* row) {
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const auto w = [columns](int64_t k) { return static_cast<int16_t>(columns[k].weight); };
    for (; i + 4 <= count; i += 4) {
        const ColumnRead* c = columns + i;
        const __m128i a = Gather4(row, c, &ColumnRead::first), b = Gather4(row, c, &ColumnRead::second);
        const __m128i rightLow =
            _mm_setr_epi16(w(i), w(i), w(i), w(i), w(i + 1), w(i + 1), w(i + 1), w(i + 1));
        const __m128i rightHigh =
            _mm_setr_epi16(w(i + 2), w(i + 2), w(i + 2), w(i + 2), w(i + 3), w(i + 3), w(i + 3), w(i + 3));
        const __m128i low = Mix8(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), rightLow);
        const __m128i high = Mix8(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), rightHigh);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < count; ++i) {
        const Color32 a = row[columns[i].first], b = row[columns[i].second];
        out[i] = Texture::MixTexels(a, b, a, b, columns[i].weight, 0);
    }
}

bool Moderate(float v) { return std::fabs(v) < 1e30f; }

// The neighbouring float of a finite `v` downwards (way -1) or upwards (way 1).
float NextFloat(float v, int way) {
    if (v == 0.0f) return way < 0 ? -std::numeric_limits<float>::denorm_min() : std::numeric_limits<float>::denorm_min();
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    return std::bit_cast<float>((v > 0.0f) == (way > 0) ? bits + 1 : bits - 1);
}

// Moves `holds` (a last index known to pass `test`) and `breaks` (one known to fail, or `end`
// while none is known) together: strides doubling from `holds`, then halving, so a run of n
// costs about 2 log n tests. `test` must pass up to some index and fail after it.
template <class Test> void Narrow(int64_t& holds, int64_t& breaks, int64_t end, const Test& test) {
    for (int64_t stride = 1; breaks == end && holds + stride < end; stride *= 2) {
        if (test(holds + stride))
            holds += stride;
        else
            breaks = holds + stride;
    }
    while (breaks - holds > 1) {
        const int64_t middle = holds + (breaks - holds) / 2;
        if (test(middle))
            holds = middle;
        else
            breaks = middle;
    }
}

// Rows of a triangle with one colour and affine uvs drawn by an engine pass: the texture is
// read once per run of pixels that share a footprint, and the run is filled at once.
//
// A pixel's uv is worked out as the pixel walk does, in floats: a + l1 d1 + l2 d2 with l1 and
// l2 from the edge values. Along a row the exact value of that sum is linear, and the float
// sum's few roundings move it by at most a small fraction of the magnitudes involved; so over
// a stretch of the row every pixel's u (or v) lies between the exact ends less that bound and
// plus it. When the footprints of those two limits agree, every pixel of the stretch has that
// footprint along the axis. An axis whose footprint holds over the whole row is settled once
// per row (v along the rows of an upright sprite); the runs of the other are the longest
// stretches that hold, found by probing (the last run's length first, then doubling and
// halving) and finished pixel by pixel, so fine textures cost one footprint per pixel. Each
// pixel gets the colour the pixel walk gives it.
template <class Op> class RunWriter {
public:
    // `triangles` (one, or the two halves of an upright rectangle sharing its diagonal and giving
    // one linear uv over it) with their corners wound anticlockwise.
    RunWriter(const Fill& fill, const Corner (*triangles)[3], int count, Color32 tint)
        : texture_(fill.source), bilinear_(fill.bilinear), tint_(tint), columnScratch_(fill.columns),
          stride_(static_cast<std::size_t>(fill.target->Width())), target_(fill.target) {
        pieceCount_ = count;
        for (int i = 0; i < count; ++i) {
            const Corner &a = triangles[i][0], &b = triangles[i][1], &c = triangles[i][2];
            Piece& piece = pieces_[i];
            piece.corners[0] = a;
            piece.corners[1] = b;
            piece.corners[2] = c;
            piece.base[0] = a.u;
            piece.d1[0] = b.u - a.u;
            piece.d2[0] = c.u - a.u;
            piece.base[1] = a.v;
            piece.d1[1] = b.v - a.v;
            piece.d2[1] = c.v - a.v;
            const int64_t area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            piece.invArea = 1.0f / static_cast<float>(area);
            for (int axis = 0; axis < 2; ++axis) {
                piece.c1[axis] = static_cast<double>(piece.d1[axis]) / static_cast<double>(area);
                piece.c2[axis] = static_cast<double>(piece.d2[axis]) / static_cast<double>(area);
            }
        }
        // A texture of one texel gives its colour at every uv, by either filter.
        if (texture_ == nullptr || (texture_->Width() == 1 && texture_->Height() == 1)) {
            constant_ = PixelMath::Modulate(texture_ ? texture_->Data()[0] : Color32{255, 255, 255, 255}, tint);
            isConstant_ = true;
        } else {
            axes_[0].size = texture_->Width();
            axes_[1].size = texture_->Height();
            // A stretched patch of one colour (a tinted plain panel, a nine-slice's middle): every
            // read mixes texels of that colour, which gives the colour whatever the weights.
            Color32 uniform;
            if (Usable() && UniformUnder(uniform)) {
                constant_ = PixelMath::Modulate(uniform, tint);
                isConstant_ = true;
            }
        }
    }

    // Whether the bound holds for this triangle: huge uvs could overflow a sum.
    bool Usable() const {
        if (isConstant_) return true;
        for (int i = 0; i < pieceCount_; ++i)
            for (int axis = 0; axis < 2; ++axis)
                if (!Moderate(pieces_[i].base[axis]) || !Moderate(pieces_[i].d1[axis]) ||
                    !Moderate(pieces_[i].d2[axis]))
                    return false;
        return true;
    }

    // The box of target pixels the rows lie in; the edge values are taken from its first pixel.
    void SetBox(int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
        boxX0_ = x0;
        boxX1_ = x1;
        boxY0_ = y0;
        boxY1_ = y1;
        bandRetry_ = y0;
        const int64_t py = y0 * 256 + 128, px = x0 * 256 + 128;
        for (int i = 0; i < pieceCount_; ++i) {
            Piece& piece = pieces_[i];
            // Edge e runs from corner e + 1 to corner e + 2 and faces corner e.
            for (int e = 0; e < 3; ++e) {
                const Corner& p = piece.corners[(e + 1) % 3];
                const Corner& q = piece.corners[(e + 2) % 3];
                const int64_t ax = q.x - p.x, ay = q.y - p.y;
                piece.origin[e] = ax * (py - p.y) - ay * (px - p.x);
                piece.step[e] = -ay * 256;
                piece.rowStep[e] = ax * 256;
                piece.bias[e] = Bias(p, q);
            }
        }
        // The halves of a rectangle give one linear uv but for the roundings of their corners'
        // differences: how far apart their exact values come, at the box's corners.
        for (int which = 0; which < 2; ++which) {
            mismatch_[which] = 0.0;
            for (int i = 1; i < pieceCount_; ++i)
                for (const int64_t x : {x0, x1})
                    for (const int64_t y : {y0, y1})
                        mismatch_[which] =
                            std::max(mismatch_[which], std::fabs(Exact(which, x, y, i) - Exact(which, x, y)));
        }
        for (int which = 0; which < 2; ++which)
            boxSlack_[which] = Slack(which, x0, x1, y0, y1);
        // v stays one float along a row where each triangle's v terms that vary along rows are
        // weighed by edges that do not (the v of an upright picture's halves).
        levelRows_ = true;
        for (int i = 0; i < pieceCount_; ++i) {
            const Piece& piece = pieces_[i];
            levelRows_ = levelRows_ && (piece.d1[1] == 0.0f || piece.step[1] == 0) &&
                         (piece.d2[1] == 0.0f || piece.step[2] == 0);
        }
        // Under sixteen pixels a texel along u; a smooth read's weight moves on at every pixel
        // until a texel spans 256 of them, so those runs are single pixels below that.
        fineColumns_ =
            std::fabs(Slope(0)) * static_cast<double>(axes_[0].size) > (bilinear_ ? 1.0 / 256.0 : 0.0625);
    }

    // `count` pixels from `row`, which is pixel `x` of target row `y`.
    void Row(Color32* row, int64_t x, int64_t y, int64_t count) {
        if (isConstant_) {
            PutRun<Op>(row, count, constant_);
            return;
        }
        if (!levelRows_ || count <= 0) {
            Stretch(row, x, y, count, nullptr);
            return;
        }
        // Each triangle's v is one float along the row: the stretches it owns read that v's
        // footprint, as the walk does, with no bound to prove.
        int64_t first = 0, last = count - 1;
        if (pieceCount_ > 1) {
            const Piece& piece = pieces_[0];
            for (int e = 0; e < 3 && first <= last; ++e) {
                const int64_t at = EdgeAt(piece, e, x, y) + piece.bias[e], step = piece.step[e];
                if (step == 0) {
                    if (at < 0) first = count;
                } else if (step > 0) {
                    if (at < 0) first = std::max(first, (-at + step - 1) / step);
                } else if (at < 0) {
                    first = count;
                } else {
                    last = std::min(last, at / -step);
                }
            }
            if (first > last) { // the whole row is the other triangle's
                first = count;
                last = count - 1;
            }
        }
        const int64_t ends[4] = {0, first, last + 1, count};
        int64_t from = 0;
        Texture::AxisFootprint along{};
        for (int part = 0; part < 3; ++part) {
            if (ends[part + 1] <= ends[part]) continue;
            const Texture::AxisFootprint at = Along(WalkAt(1, x + ends[part], y), axes_[1].size);
            if (ends[part] > from && !(at == along)) {
                Stretch(row + from, x + from, y, ends[part] - from, &along);
                from = ends[part];
            }
            along = at;
        }
        Stretch(row + from, x + from, y, count - from, &along);
    }

private:
    // `count` pixels from `row`, which is pixel `x` of target row `y`; `known`, when given, is
    // their v footprint.
    void Stretch(Color32* row, int64_t x, int64_t y, int64_t count, const Texture::AxisFootprint* known) {
        x_ = x;
        y_ = y;
        current_ = 1 - current_;
        endCount_[current_] = 0;
        cursor_ = 0;
        const auto settle = [this, x, y, count](int which) {
            Axis& axis = axes_[which];
            axis.start = Exact(which, x, y);
            axis.slope = Slope(which);
            // The box's bound holds on every row of it: most rows settle by it, and only the
            // others work out their own, closer one.
            axis.slack = boxSlack_[which];
            axis.settled = AlongHolds(axis, 0, count - 1, axis.whole);
            if (!axis.settled) {
                axis.slack = Slack(which, x, x + count - 1, y, y);
                axis.settled = AlongHolds(axis, 0, count - 1, axis.whole);
            }
        };
        if (known != nullptr) {
            axes_[1].settled = true;
            axes_[1].whole = *known;
        } else {
            settle(1);
        }
        if (axes_[1].settled && count > 1) {
            const AxisFootprint& along = axes_[1].whole;
            const Color32* lower = TexelRow(along.texel);
            if (PaintOneColour(row, count, lower, bilinear_ ? TexelRow(along.texel + 1) : lower,
                               along.weight)) {
                copied_.y = -1;
                return;
            }
        } else if (count > 1 && PaintEitherColour(row, count)) {
            copied_.y = -1;
            return;
        }
        // An upright picture drawn at under sixteen pixels a texel: every column's read is proved
        // once for the whole triangle, and each row reads through the columns (exact whatever
        // u does along the row, so u is not looked at here).
        const bool level = axes_[1].settled || std::fabs(axes_[1].slope) * static_cast<double>(axes_[1].size) *
                                                     static_cast<double>(count) < 1.0 / 512.0;
        if (level && fineColumns_ && columnScratch_ != nullptr) {
            axes_[0].settled = false;
            if (!haveColumns_) MakeColumns();
            PaintColumns(row, y, count);
            return;
        }
        settle(0);
        // An upright picture's rows share their runs of columns: found once per band of rows.
        if (axes_[1].settled && !axes_[0].settled && boxX1_ - boxX0_ < 16 * kKeptEnds) {
            if (!(haveBand_ && y >= bandY0_ && y <= bandY1_) && y >= bandRetry_) {
                haveBand_ = MakeBand(y);
                if (!haveBand_) bandRetry_ = y + kBandRows;
            }
            if (haveBand_ && y >= bandY0_ && y <= bandY1_) {
                PaintFromBand(row, x, count);
                return;
            }
        }
        Footprint at = FootprintAt(0);
        Color32 colour = lastColour_;
        for (int64_t k = 0; k < count;) {
            Footprint next{};
            const int64_t end = RunEnd(k, at, count, next);
            if (!(haveLast_ && at == last_)) {
                last_ = at;
                colour = PixelMath::Modulate(bilinear_ ? texture_->ReadBilinear(at) : texture_->ReadNearest(at),
                                             tint_);
                haveLast_ = true;
            }
            PutRun<Op>(row + k, end - k, colour);
            guess_ = end - k;
            if (endCount_[current_] < kKeptEnds) ends_[current_][endCount_[current_]++] = x + end;
            k = end;
            at = next;
        }
        lastColour_ = colour;
    }

    using Footprint = Texture::Footprint;
    using AxisFootprint = Texture::AxisFootprint;

    // u or v: along the current row its exact line and error bound.
    struct Axis {
        int size = 1;
        double start = 0.0, slope = 0.0, slack = 0.0;
        // The footprint along this axis when it holds over the whole row.
        bool settled = false;
        AxisFootprint whole;
    };

    AxisFootprint Along(float t, int size) const {
        return bilinear_ ? Texture::BilinearAlong(t, size) : Texture::NearestAlong(t, size);
    }

    // One triangle's terms of the pixel walk: its corners, the uvs' float terms (u then v), their
    // exact shares per unit of edge value, and its edge values over the box. Edges 1 and 2 weigh
    // corners b and c.
    struct Piece {
        Corner corners[3]{};
        float base[2]{}, d1[2]{}, d2[2]{};
        double c1[2]{}, c2[2]{};
        float invArea = 0.0f;
        int64_t origin[3]{}, step[3]{}, rowStep[3]{}, bias[3]{};
    };

    // Edge `e`'s value for target pixel (x, y).
    int64_t EdgeAt(const Piece& piece, int e, int64_t x, int64_t y) const {
        return piece.origin[e] + piece.rowStep[e] * (y - boxY0_) + piece.step[e] * (x - boxX0_);
    }

    // The triangle that owns pixel (x, y), which lies in one of them.
    const Piece& PieceAt(int64_t x, int64_t y) const {
        if (pieceCount_ == 1) return pieces_[0];
        const Piece& first = pieces_[0];
        for (int e = 0; e < 3; ++e)
            if (EdgeAt(first, e, x, y) + first.bias[e] < 0) return pieces_[1];
        return first;
    }

    // u (axis 0) or v of pixel (x, y), worked out as the pixel walk does.
    float WalkAt(int which, int64_t x, int64_t y) const {
        const Piece& piece = PieceAt(x, y);
        const float l1 = static_cast<float>(EdgeAt(piece, 1, x, y)) * piece.invArea;
        const float l2 = static_cast<float>(EdgeAt(piece, 2, x, y)) * piece.invArea;
        return piece.base[which] + l1 * piece.d1[which] + l2 * piece.d2[which];
    }

    // The exact u or v of pixel (x, y) by triangle `index`; a rectangle's halves differ by
    // the mismatch.
    double Exact(int which, int64_t x, int64_t y, int index = 0) const {
        const Piece& piece = pieces_[index];
        return static_cast<double>(piece.base[which]) +
               piece.c1[which] * static_cast<double>(EdgeAt(piece, 1, x, y)) +
               piece.c2[which] * static_cast<double>(EdgeAt(piece, 2, x, y));
    }

    // Its change from one pixel to the next along a row.
    double Slope(int which) const {
        const Piece& piece = pieces_[0];
        return piece.c1[which] * static_cast<double>(piece.step[1]) +
               piece.c2[which] * static_cast<double>(piece.step[2]);
    }

    // How far the walk's u or v can stray from the exact one over pixels x0..x1 of rows y0..y1.
    // Each float rounding errs by at most 2^-24 of its value, and each is counted against the
    // value it rounds: a term l d of the sum is rounded five times on its way (the edge value,
    // the area and its inverse, their product l, and l d), so it errs by 5 of its own size; the
    // first addition by the base plus the first term, the second by the whole sum, which adds
    // twice the base and once or twice each term. Seven of each term's largest size in the box
    // (at its corners, the terms being linear) and two of the base's bound it; the small
    // factor over one covers the products of roundings and the double arithmetic here. A
    // bound any wider would only send more pixels through the walk.
    double Slack(int which, int64_t x0, int64_t x1, int64_t y0, int64_t y1) const {
        double most = 0.0;
        for (int i = 0; i < pieceCount_; ++i) {
            const Piece& piece = pieces_[i];
            double most1 = 0.0, most2 = 0.0;
            for (const int64_t x : {x0, x1}) {
                for (const int64_t y : {y0, y1}) {
                    most1 = std::max(
                        most1, std::fabs(piece.c1[which] * static_cast<double>(EdgeAt(piece, 1, x, y))));
                    most2 = std::max(
                        most2, std::fabs(piece.c2[which] * static_cast<double>(EdgeAt(piece, 2, x, y))));
                }
            }
            most = std::max(most,
                            2.0 * std::fabs(static_cast<double>(piece.base[which])) + 7.0 * (most1 + most2));
        }
        return (1.0 + 0x1p-16) * 0x1p-24 * most + mismatch_[which] + 1e-30;
    }

    // The footprint of pixel `k`, worked out as the pixel walk does.
    Footprint FootprintAt(int64_t k) const {
        AxisFootprint along[2];
        for (int i = 0; i < 2; ++i) {
            const Axis& axis = axes_[i];
            along[i] = axis.settled ? axis.whole : Along(WalkAt(i, x_ + k, y_), axis.size);
        }
        return {along[0], along[1]};
    }

    // Whether every pixel from `k` to `last` has one footprint along `axis`; that one in `out`.
    bool AlongHolds(const Axis& axis, int64_t k, int64_t last, AxisFootprint& out) const {
        const double p = axis.start + axis.slope * static_cast<double>(k);
        const double q = axis.start + axis.slope * static_cast<double>(last);
        return Within(axis, std::min(p, q) - axis.slack, std::max(p, q) + axis.slack, out);
    }

    // Whether every value from `lo` to `hi` has one footprint along `axis`; that one in `out`.
    bool Within(const Axis& axis, double lo, double hi, AxisFootprint& out) const {
        AxisFootprint last;
        Bounds(axis, lo, hi, out, last);
        return out == last;
    }

    // The footprints along `axis` of the floats just outside `lo` and `hi`: every value between
    // has one from `first` to `last`, the footprint never going back.
    void Bounds(const Axis& axis, double lo, double hi, AxisFootprint& first, AxisFootprint& last) const {
        float low = static_cast<float>(lo), high = static_cast<float>(hi);
        if (static_cast<double>(low) > lo) low = NextFloat(low, -1);
        if (static_cast<double>(high) < hi) high = NextFloat(high, 1);
        first = Along(low, axis.size);
        last = Along(high, axis.size);
    }

    // The texels along `axis` that any pixel of the triangle reads, before wrapping: a pixel's
    // value lies within the corners' values but for the walk's roundings (bounded as in Row).
    void ReadRange(int which, int& first, int& last) const {
        const Axis& axis = axes_[which];
        double lo = INFINITY, hi = -INFINITY;
        for (int i = 0; i < pieceCount_; ++i) {
            const double base = static_cast<double>(pieces_[i].base[which]),
                         d1 = static_cast<double>(pieces_[i].d1[which]),
                         d2 = static_cast<double>(pieces_[i].d2[which]);
            const double slack = 16.0 * 0x1p-24 * (std::fabs(base) + std::fabs(d1) + std::fabs(d2)) + 1e-30;
            lo = std::min(lo, std::min({base, base + d1, base + d2}) - slack);
            hi = std::max(hi, std::max({base, base + d1, base + d2}) + slack);
        }
        float down = static_cast<float>(lo), up = static_cast<float>(hi);
        if (static_cast<double>(down) > lo) down = NextFloat(down, -1);
        if (static_cast<double>(up) < hi) up = NextFloat(up, 1);
        const AxisFootprint low = Along(down, axis.size), high = Along(up, axis.size);
        first = low.texel;
        last = bilinear_ && high.texel < std::numeric_limits<int>::max() ? high.texel + 1 : high.texel;
    }

    // Whether every texel the triangle can read has one colour; that one in `out`. Small
    // patches only, and a picture gives itself away at its first differing texel.
    bool UniformUnder(Color32& out) const {
        constexpr int64_t kMostTexels = 1 << 16;
        int x0, x1, y0, y1;
        ReadRange(0, x0, x1);
        ReadRange(1, y0, y1);
        const int64_t across = static_cast<int64_t>(x1) - x0 + 1, down = static_cast<int64_t>(y1) - y0 + 1;
        if (across <= 0 || down <= 0 || across * down > kMostTexels) return false;
        const Color32* texels = texture_->Data();
        const auto width = static_cast<std::size_t>(texture_->Width());
        out = texels[static_cast<std::size_t>(texture_->WrapY(y0)) * width +
                     static_cast<std::size_t>(texture_->WrapX(x0))];
        for (int64_t j = 0; j < down; ++j) {
            const Color32* row =
                texels + static_cast<std::size_t>(texture_->WrapY(static_cast<int>(y0 + j))) * width;
            for (int64_t i = 0; i < across; ++i)
                if (!(row[texture_->WrapX(static_cast<int>(x0 + i))] == out)) return false;
        }
        return true;
    }

    // ---- columns: runs along u that hold for a band of rows at once

    // The u footprint of pixel (x, y), worked out as the pixel walk does.
    AxisFootprint ColumnAt(int64_t x, int64_t y) const { return Along(WalkAt(0, x, y), axes_[0].size); }

    // Whether every pixel of columns `x0` to `x1` in the band has the u footprint `at`: the
    // exact u is linear over the rectangle, so its corners bound it.
    bool BandHolds(int64_t x0, int64_t x1, const AxisFootprint& at) const {
        double lo = INFINITY, hi = -INFINITY;
        for (const int64_t x : {x0, x1}) {
            for (const int64_t y : {bandY0_, bandY1_}) {
                const double u = Exact(0, x, y);
                lo = std::min(lo, u);
                hi = std::max(hi, u);
            }
        }
        const double slack = Slack(0, x0, x1, bandY0_, bandY1_);
        AxisFootprint seen;
        return Within(axes_[0], lo - slack, hi + slack, seen) && seen == at;
    }

    // Splits the box's columns into runs that hold from row `y` for up to a band of rows;
    // false when some column's u changes within the band (a turned picture).
    bool MakeBand(int64_t y) {
        bandY0_ = y;
        bandY1_ = std::min(boxY1_, y + kBandRows - 1);
        bandCount_ = 0;
        int64_t guess = 1;
        for (int64_t x = boxX0_; x <= boxX1_;) {
            const AxisFootprint at = ColumnAt(x, y);
            if (bandCount_ == kKeptEnds || !BandHolds(x, x, at)) return false;
            int64_t holds = x, breaks = boxX1_ + 1;
            if (guess > 1 && x + guess - 1 <= boxX1_) {
                if (BandHolds(x, x + guess - 1, at))
                    holds = x + guess - 1;
                else
                    breaks = x + guess - 1;
            }
            Narrow(holds, breaks, boxX1_ + 1, [&](int64_t last) { return BandHolds(x, last, at); });
            band_[bandCount_++] = {holds + 1, at};
            guess = holds + 1 - x;
            x = holds + 1;
        }
        return true;
    }

    // Row `y`'s pixels from the band's runs, v being one footprint along the whole row.
    void PaintFromBand(Color32* row, int64_t x, int64_t count) {
        const int64_t last = x + count;
        const Column* column = std::upper_bound(band_, band_ + bandCount_, x,
                                                [](int64_t at, const Column& c) { return at < c.end; });
        for (int64_t from = x; from < last; ++column) {
            const int64_t to = std::min(last, column->end);
            const Footprint at{column->along, axes_[1].whole};
            if (!(haveLast_ && at == last_)) {
                last_ = at;
                lastColour_ = PixelMath::Modulate(
                    bilinear_ ? texture_->ReadBilinear(at) : texture_->ReadNearest(at), tint_);
                haveLast_ = true;
            }
            PutRun<Op>(row + (from - x), to - from, lastColour_);
            from = to;
        }
    }

    // ---- columns: each column's u read, proved for every row of the box

    // The u footprint of every column of the box, where it holds on all of the box's rows: the
    // exact u of a column is linear down the column, so its ends bound it, and the largest
    // terms anywhere in the box (at its corners) bound the roundings.
    void MakeColumns() {
        haveColumns_ = true;
        allProved_ = true;
        unweighted_ = true;
        tinted_ = !(tint_ == Color32{255, 255, 255, 255});
        // Opaque texels under an opaque tint come out opaque, which blending leaves as they are.
        store_ = std::is_same_v<Op, CopyOp> || (tint_.a == 255 && texture_->Opaque());
        const Axis& axis = axes_[0];
        const auto width = static_cast<std::size_t>(boxX1_ - boxX0_ + 1);
        boxWidth_ = width;
        // The box's columns, room for one row's own reads, and the columns' reads of the mixed
        // rows.
        if (columnScratch_->size() < 3 * width) columnScratch_->resize(3 * width);
        ColumnRead* columns = columnScratch_->data();
        const double slack = Slack(0, boxX0_, boxX1_, boxY0_, boxY1_);
        for (int64_t x = boxX0_; x <= boxX1_; ++x) {
            const double bottom = Exact(0, x, boxY0_), top = Exact(0, x, boxY1_);
            AxisFootprint at;
            ColumnRead& column = columns[x - boxX0_];
            column.proved = Within(axis, std::min(bottom, top) - slack, std::max(bottom, top) + slack, at) ? 1 : 0;
            if (column.proved == 0) {
                // Mixed along with the rest but never read: any texel inside the picture.
                column.first = column.second = 0;
                allProved_ = false;
                continue;
            }
            column.first = texture_->WrapX(at.texel);
            column.second = texture_->WrapX(at.texel + 1);
            column.weight = at.weight;
            unweighted_ = unweighted_ && at.weight == 0;
        }
        for (std::size_t x = width; x-- > 0;) {
            ColumnRead& column = columns[x];
            const bool follows = x + 1 < width && column.proved != 0 && columns[x + 1].proved != 0 &&
                                 columns[x + 1].first == column.first + 1;
            column.run = follows ? columns[x + 1].run + 1 : 1;
        }
        // The rows' own reads start as the proved ones; each row fills in the open columns.
        if (!allProved_) std::copy_n(columns, width, columns + width);
        // Smooth reads of a picture magnified down the rows read each texel row on more than one
        // target row: its mix along u by the proved columns is kept (the picture cannot change
        // under a draw into another texture). The last part of the scratch reads the mixed rows,
        // column by column.
        const Piece& piece = pieces_[0];
        const double rowSlope = piece.c1[1] * static_cast<double>(piece.rowStep[1]) +
                                piece.c2[1] * static_cast<double>(piece.rowStep[2]);
        mixRows_ = bilinear_ && !unweighted_ && texture_ != target_ && width <= kMostMixed &&
                   std::fabs(rowSlope) * static_cast<double>(axes_[1].size) <= 1.0;
        if (mixRows_) {
            for (std::size_t x = 0; x < width; ++x)
                columns[2 * width + x] = {static_cast<int32_t>(x), static_cast<int32_t>(x), 0, 1,
                                          static_cast<uint32_t>(width - x)};
        }
    }

    // The row's `count` pixels from `out` on, its v being about one value along the row.
    void PaintColumns(Color32* out, int64_t y, int64_t count) {
        const ColumnRead* columns = columnScratch_->data() + (x_ - boxX0_);
        if (!axes_[1].settled) {
            PaintUnsettledRow(out, columns, count);
            copied_.y = -1;
            return;
        }
        const AxisFootprint along = axes_[1].whole;
        const Color32* lower = TexelRow(along.texel);
        const Color32* upper = bilinear_ ? TexelRow(along.texel + 1) : lower;
        // A magnified picture repeats each texel row over a few target rows. Where the row
        // below was written by this triangle from the same texels, whatever was under it, it
        // holds these pixels already.
        if (store_ && allProved_) {
            const Copied now{y, x_, x_ + count, lower, upper, along.weight};
            const bool same = copied_.y == y - 1 && copied_.lower == lower && copied_.upper == upper &&
                              copied_.weight == along.weight && copied_.from <= now.from && now.to <= copied_.to;
            if (same) {
                std::copy_n(out - stride_, count, out);
                copied_.y = y;
                return;
            }
            copied_ = now;
        } else {
            copied_.y = -1;
        }
        if (!allProved_) {
            // A column the proof left open reads what the pixel walk reads on this row; the
            // proved ones keep their reads in the copy made with them (a proved column's run
            // spans proved columns only).
            ColumnRead* own = columnScratch_->data() + boxWidth_ + (x_ - boxX0_);
            bool unweighted = unweighted_;
            for (int64_t k = 0; k < count; ++k) {
                if (columns[k].proved != 0) continue;
                const AxisFootprint at = ColumnFootprint(k);
                own[k] = {texture_->WrapX(at.texel), texture_->WrapX(at.texel + 1), at.weight, 1, 1};
                unweighted = unweighted && at.weight == 0;
            }
            if (mixRows_) {
                PaintMixed(out, columns, own, count, lower, upper, along.weight);
                return;
            }
            ReadStretch(out, own, count, lower, upper, along.weight, unweighted);
            return;
        }
        if (mixRows_) {
            PaintMixed(out, columns, columns, count, lower, upper, along.weight);
            return;
        }
        ReadStretch(out, columns, count, lower, upper, along.weight, unweighted_);
    }

    // Both texel rows mixed along u once for every target row that reads them: what is left for
    // the proved columns is the mix between the rows, each reading its own mixed texels. The
    // open columns' reads (`own`) are mixed along u into copies of this row's stretch of the
    // mixed rows, so the whole row is still read at once rather than in short stretches.
    void PaintMixed(Color32* out, const ColumnRead* columns, const ColumnRead* own, int64_t count,
                    const Color32* lower, const Color32* upper, uint32_t ty) {
        const Color32* below = MixedRow(lower, upper);
        const Color32* above = MixedRow(upper, lower);
        const auto from = static_cast<std::size_t>(x_ - boxX0_);
        const ColumnRead* mixed = columnScratch_->data() + 2 * boxWidth_ + from;
        if (own != columns) {
            Color32* ownBelow = mixed_.rows[2];
            Color32* ownAbove = mixed_.rows[3];
            std::copy_n(below + from, count, ownBelow + from);
            std::copy_n(above + from, count, ownAbove + from);
            for (int64_t k = 0; k < count; ++k) {
                if (columns[k].proved != 0) continue;
                const ColumnRead& read = own[k];
                const auto at = from + static_cast<std::size_t>(k);
                const Color32 a = lower[read.first], b = lower[read.second];
                const Color32 c = upper[read.first], d = upper[read.second];
                ownBelow[at] = Texture::MixTexels(a, b, a, b, read.weight, 0);
                ownAbove[at] = Texture::MixTexels(c, d, c, d, read.weight, 0);
            }
            below = ownBelow;
            above = ownAbove;
        }
        ReadStretch(out, mixed, count, below, above, ty, true);
    }

    // Texel row `row` mixed along u by every column of the box, kept with the last one made; a
    // miss replaces the kept row that is not `keep`.
    const Color32* MixedRow(const Color32* row, const Color32* keep) {
        for (int slot = 0; slot < 2; ++slot)
            if (mixedOf_[slot] == row) return mixed_.rows[slot];
        const int slot = mixedOf_[0] == keep ? 1 : 0;
        mixedOf_[slot] = row;
        MixAcross(mixed_.rows[slot], columnScratch_->data(), static_cast<int64_t>(boxWidth_), row);
        return mixed_.rows[slot];
    }

    // The pixels of one stretch whose v footprint is `along`: where both texel rows it reads
    // are one colour across every texel the triangle can read along u (a stretched patch's
    // middle, a gradient down its rows), each read mixes equal texels along the row, which
    // gives one colour whatever the weights.
    void PaintStretch(Color32* out, const ColumnRead* columns, int64_t count, const AxisFootprint& along) {
        const Color32* lower = TexelRow(along.texel);
        const Color32* upper = bilinear_ ? TexelRow(along.texel + 1) : lower;
        if (count > 1 && PaintOneColour(out, count, lower, upper, along.weight)) return;
        ReadStretch(out, columns, count, lower, upper, along.weight, unweighted_);
    }

    // `count` pixels of one colour when texel rows `lower` and `upper` are each one colour
    // across the triangle's reads; false, writing nothing, when they are not.
    bool PaintOneColour(Color32* out, int64_t count, const Color32* lower, const Color32* upper,
                        uint32_t ty) {
        Color32 colour;
        if (!ColourOfRows(count, lower, upper, ty, colour)) return false;
        PutRun<Op>(out, count, colour);
        return true;
    }

    // The one colour, tinted, that every pixel of a row of `count` takes from texel rows `lower`
    // and `upper` (`ty` between them) when each is one colour across the triangle's reads.
    bool ColourOfRows(int64_t count, const Color32* lower, const Color32* upper, uint32_t ty, Color32& out) {
        // Not for pictures shrunk more than twice along u: the check would look at many more
        // texels than the row has pixels.
        if (!KnowReadRange() || static_cast<int64_t>(readHi_) - readLo_ + 1 > 2 * count) return false;
        Color32 low, high;
        if (!OneColour(lower, low) || !OneColour(upper, high)) return false;
        const Color32 read = bilinear_ ? Texture::MixTexels(low, low, high, high, 0, ty) : low;
        out = PixelMath::Modulate(read, tint_);
        return true;
    }

    // A row whose v the bound leaves between two footprints, one next to the other (the walk's
    // roundings pick one for each pixel): when both read rows of one colour that give the same
    // colour, as a gently shaded panel's rows do, every pixel takes it, whichever it reads.
    bool PaintEitherColour(Color32* out, int64_t count) {
        const Axis& axis = axes_[1];
        const double p = axis.start, q = axis.start + axis.slope * static_cast<double>(count - 1);
        AxisFootprint first, last;
        Bounds(axis, std::min(p, q) - axis.slack, std::max(p, q) + axis.slack, first, last);
        const bool next =
            first.texel < std::numeric_limits<int>::max() &&
            (bilinear_ ? (last.texel == first.texel && last.weight == first.weight + 1) ||
                             (last.texel == first.texel + 1 && first.weight == 255 && last.weight == 0)
                       : last.texel == first.texel + 1);
        if (!next) return false;
        Color32 one, other;
        const auto colour = [&](const AxisFootprint& along, Color32& read) {
            const Color32* lower = TexelRow(along.texel);
            return ColourOfRows(count, lower, bilinear_ ? TexelRow(along.texel + 1) : lower, along.weight,
                                read);
        };
        if (!colour(first, one) || !colour(last, other) || !(one == other)) return false;
        PutRun<Op>(out, count, one);
        return true;
    }

    // Whether the texels of `row` that any pixel of the triangle can read along u (known) are
    // one colour; that one in `out`. The last two rows asked are kept: a magnified picture asks
    // for the same rows again and again.
    bool OneColour(const Color32* row, Color32& out) {
        for (const RowColour& kept : rowColours_) {
            if (kept.row == row) {
                out = kept.colour;
                return kept.uniform;
            }
        }
        RowColour& slot = rowColours_[nextRowColour_];
        nextRowColour_ = 1 - nextRowColour_;
        slot.row = row;
        const Color32 colour = row[texture_->WrapX(readLo_)];
        // The texels inside the picture at once; those past its sides (a smooth read's neighbour
        // at the edge, a repeat) wrap onto it, and more of them than the row holds are its texels.
        const int width = texture_->Width();
        const int lo = std::max(readLo_, 0), hi = std::min(readHi_, width - 1);
        bool uniform = lo > hi || AllOf(row + lo, static_cast<std::size_t>(hi - lo + 1), colour);
        const auto past = [&](int from, int to) {
            if (to - from + 1 > width) {
                uniform = uniform && AllOf(row, static_cast<std::size_t>(width), colour);
                return;
            }
            for (int i = from; uniform && i <= to; ++i)
                uniform = row[texture_->WrapX(i)] == colour;
        };
        if (lo > hi) {
            past(readLo_, readHi_);
        } else {
            if (readLo_ < lo) past(readLo_, lo - 1);
            if (hi < readHi_) past(hi + 1, readHi_);
        }
        slot.colour = colour;
        slot.uniform = uniform;
        out = colour;
        return uniform;
    }

    // Whether the texels along u any pixel can read are known and few enough to look at; found
    // once per triangle.
    bool KnowReadRange() {
        if (!readRangeKnown_) {
            readRangeKnown_ = true;
            int first = 0, last = -1;
            ReadRange(0, first, last);
            const int64_t across = static_cast<int64_t>(last) - first + 1;
            if (across > 0 && across <= kMostAcross) {
                readLo_ = first;
                readHi_ = last;
            }
        }
        return readLo_ <= readHi_;
    }

    // Whether `count` texels are all `colour`: eight compared at once, so the loop vectorises.
    static bool AllOf(const Color32* texels, std::size_t count, Color32 colour) {
        uint32_t wanted;
        std::memcpy(&wanted, &colour, sizeof wanted);
        std::size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            uint32_t differs = 0;
            for (std::size_t k = 0; k < 8; ++k) {
                uint32_t texel;
                std::memcpy(&texel, texels + i + k, sizeof texel);
                differs |= texel ^ wanted;
            }
            if (differs != 0) return false;
        }
        for (; i < count; ++i)
            if (!(texels[i] == colour)) return false;
        return true;
    }

    // Pixel `k`'s texel, its v worked out as the pixel walk does, its u from its column.
    // The u footprint the pixel walk gives pixel `k` of the row.
    AxisFootprint ColumnFootprint(int64_t k) const { return Along(WalkAt(0, x_ + k, y_), axes_[0].size); }

    // The texels of texture row `texel`, wrapped.
    const Color32* TexelRow(int texel) const {
        return texture_->Data() +
               static_cast<std::size_t>(texture_->WrapY(texel)) * static_cast<std::size_t>(texture_->Width());
    }

    // The v footprint the pixel walk gives pixel `k` of the row.
    AxisFootprint RowAt(int64_t k) const { return Along(WalkAt(1, x_ + k, y_), axes_[1].size); }

    // A row whose v lies at a texel's or a weight's edge: each pixel takes the walk's own v,
    // and the pixels next to each other that agree on it are read together, as a settled row is.
    // A column the proof left open reads what the pixel walk reads.
    // Where v moves along the row (a picture scaled a little off its axes), the stretches the
    // row's exact line proves are found by probing, as Row finds its runs; only the pixels close
    // to a footprint's edge are worked out one by one.
    void PaintUnsettledRow(Color32* out, const ColumnRead* columns, int64_t count) {
        const Axis& axis = axes_[1];
        for (int64_t k = 0; k < count;) {
            if (columns[k].proved == 0) {
                PutRun<Op>(out + k, 1, PixelMath::Modulate(ReadAcross(k, columns[k]), tint_));
                ++k;
                continue;
            }
            int64_t stop = k + 1;
            while (stop < count && columns[stop].proved != 0)
                ++stop;
            AxisFootprint along;
            int64_t end = k + 1;
            if (AlongHolds(axis, k, k, along)) {
                int64_t holds = k, breaks = stop;
                Narrow(holds, breaks, stop, [&](int64_t last) {
                    AxisFootprint seen;
                    return AlongHolds(axis, k, last, seen) && seen == along;
                });
                end = holds + 1;
            } else {
                along = RowAt(k);
                // Along a row whose exact v stands still, no pixel past this one can be proved
                // either: only the walk's own v is asked.
                const bool still = axis.slope == 0.0;
                AxisFootprint seen;
                while (end < stop && (still || !AlongHolds(axis, end, end, seen)) && RowAt(end) == along)
                    ++end;
            }
            PaintStretch(out + k, columns + k, end - k, along);
            k = end;
        }
    }

    Color32 ReadAcross(int64_t k, const ColumnRead& column) const {
        if (column.proved == 0) {
            const Footprint at = FootprintAt(k);
            return bilinear_ ? texture_->ReadBilinear(at) : texture_->ReadNearest(at);
        }
        const AxisFootprint along = RowAt(k);
        const Color32* data = texture_->Data();
        const auto width = static_cast<std::size_t>(texture_->Width());
        const Color32* lower = data + static_cast<std::size_t>(texture_->WrapY(along.texel)) * width;
        if (!bilinear_) return ColumnTexel<false>(column, lower, lower, 0);
        const Color32* upper = data + static_cast<std::size_t>(texture_->WrapY(along.texel + 1)) * width;
        return ColumnTexel<true>(column, lower, upper, along.weight);
    }

    void ReadStretch(Color32* out, const ColumnRead* columns, int64_t count, const Color32* lower,
                     const Color32* upper, uint32_t ty, bool unweighted) {
        if (count <= 0) return;
        const bool tinted = tinted_, store = store_;
        const auto read = [&]<bool kBilinear>() {
            if (store) {
                if (tinted)
                    ReadColumns<kBilinear, true, true>(out, columns, count, lower, upper, ty, tint_,
                                                       unweighted);
                else
                    ReadColumns<kBilinear, false, true>(out, columns, count, lower, upper, ty, tint_,
                                                        unweighted);
            } else {
                if (tinted)
                    ReadColumns<kBilinear, true, false>(out, columns, count, lower, upper, ty, tint_,
                                                        unweighted);
                else
                    ReadColumns<kBilinear, false, false>(out, columns, count, lower, upper, ty, tint_,
                                                         unweighted);
            }
        };
        if (bilinear_)
            read.template operator()<true>();
        else
            read.template operator()<false>();
    }

    // Whether every pixel from `k` to `last` has the footprint `at`.
    bool Holds(int64_t k, const Footprint& at, int64_t last) const {
        AxisFootprint seen;
        if (!axes_[0].settled && !(AlongHolds(axes_[0], k, last, seen) && seen == at.x)) return false;
        if (!axes_[1].settled && !(AlongHolds(axes_[1], k, last, seen) && seen == at.y)) return false;
        return true;
    }

    // The first pixel past the run that starts at `k` with footprint `at`, and the footprint
    // there in `next` (when inside the row).
    int64_t RunEnd(int64_t k, const Footprint& at, int64_t count, Footprint& next) {
        if (axes_[0].settled && axes_[1].settled) return count;
        // `holds` is a last pixel known to keep the run, `breaks` one known not to (or the end).
        int64_t holds = k, breaks = count;
        // After a short run (a picture drawn near its own size) pixel by pixel: probing would
        // cost more than it saves. A run that goes on is probed from where the walk stopped.
        if (guess_ <= 2) {
            for (const int64_t stop = std::min(count, k + kWalk); holds + 1 < stop; ++holds) {
                next = FootprintAt(holds + 1);
                if (!(next == at)) return holds + 1;
            }
            if (holds + 1 >= count) return count;
        }
        // A guess at the run's last pixel: where the row below ended a run (the texels of an
        // upright picture line up from row to row), else as long as the last run.
        int64_t hint = guess_ > 2 ? k + guess_ - 1 : -1;
        const int previous = 1 - current_;
        while (cursor_ < endCount_[previous] && ends_[previous][cursor_] <= x_ + k + 2)
            ++cursor_;
        if (cursor_ < endCount_[previous]) hint = ends_[previous][cursor_] - x_ - 1;
        if (hint > holds + 1 && hint < count) {
            if (Holds(k, at, hint))
                holds = hint;
            else
                breaks = hint;
        }
        // The pixel past the known part first: most runs end there.
        if (holds + 1 < count && holds + 1 < breaks) {
            next = FootprintAt(holds + 1);
            if (!(next == at)) return holds + 1;
            ++holds;
        }
        Narrow(holds, breaks, count, [&](int64_t last) { return Holds(k, at, last); });
        // The limits are a little wide, so the pixels past them may still belong to the run.
        while (holds + 1 < count) {
            next = FootprintAt(holds + 1);
            if (!(next == at)) break;
            ++holds;
        }
        return holds + 1;
    }

    const Texture* texture_;
    bool bilinear_;
    Color32 tint_;
    Axis axes_[2];
    Piece pieces_[2];
    int pieceCount_ = 1;
    double mismatch_[2] = {0.0, 0.0};
    // The walk's error bound over the whole box, u then v.
    double boxSlack_[2] = {0.0, 0.0};
    bool levelRows_ = false;
    Color32 constant_{};
    bool isConstant_ = false;
    int64_t guess_ = 1;
    static constexpr int64_t kWalk = 8;
    // Where the runs of this row and of the last one ended, in target pixels.
    static constexpr int kKeptEnds = 128;
    int64_t ends_[2][kKeptEnds];
    int endCount_[2] = {0, 0};
    int current_ = 0;
    int cursor_ = 0;
    int64_t x_ = 0, y_ = 0;
    // The triangle's box of target pixels, its edge values at the box's first pixel and their
    // steps per row; the current band of rows and its runs of columns.
    struct Column {
        int64_t end; // the first target column past the run
        AxisFootprint along;
    };
    static constexpr int64_t kBandRows = 64;
    int64_t boxX0_ = 0, boxX1_ = -1, boxY0_ = 0, boxY1_ = -1;
    int64_t bandY0_ = 0, bandY1_ = -1;
    // No band is tried again before this row once one failed.
    int64_t bandRetry_ = 0;
    bool haveBand_ = false;
    Column band_[kKeptEnds];
    int bandCount_ = 0;
    Footprint last_{};
    Color32 lastColour_{};
    bool haveLast_ = false;
    // Every column's read, made on the first row that needs them.
    std::vector<ColumnRead>* columnScratch_;
    bool haveColumns_ = false;
    bool allProved_ = false;
    bool fineColumns_ = false;
    bool tinted_ = false;
    bool store_ = false;
    // Every proved column reads its first texel alone.
    bool unweighted_ = false;
    std::size_t boxWidth_ = 0;
    // The texels along u any pixel of the triangle can read (before wrapping; found on first
    // need), and the last rows found one colour across them or not.
    static constexpr int64_t kMostAcross = 4096;
    int readLo_ = 0, readHi_ = -1;
    bool readRangeKnown_ = false;
    struct RowColour {
        const Color32* row = nullptr;
        Color32 colour{};
        bool uniform = false;
    };
    RowColour rowColours_[2];
    int nextRowColour_ = 0;
    // The last row read through the columns in store mode (y -1 when the last was not).
    struct Copied {
        int64_t y = -1, from = 0, to = 0;
        const Color32* lower = nullptr;
        const Color32* upper = nullptr;
        uint32_t weight = 0;
    };
    Copied copied_;
    std::size_t stride_;
    // Texel rows mixed along u (kept for boxes up to kMostMixed columns), with the rows they
    // were made from, and the current row's copies of them with its open columns' own mixes.
    // Left unset on purpose: a draw that never needs them pays nothing.
    static constexpr std::size_t kMostMixed = 2048;
    union MixedRows {
        MixedRows() {}
        Color32 rows[4][kMostMixed];
    };
    MixedRows mixed_;
    const Color32* mixedOf_[2] = {nullptr, nullptr};
    bool mixRows_ = false;
    const Texture* target_;
};

template <class Op>
std::size_t FillTriangle(const Fill& fill, const Corner& a, const Corner& b, const Corner& c, const Op& op) {
    const int64_t area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (area <= 0) return 0;
    const int64_t minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const int64_t minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    const int x0 = static_cast<int>(std::max<int64_t>(fill.scissor.x, FloorDiv(minX - 128 + 255, 256)));
    const int x1 = static_cast<int>(
        std::min<int64_t>(fill.scissor.x + fill.scissor.width - 1, FloorDiv(maxX - 128, 256)));
    const int y0 = static_cast<int>(std::max<int64_t>(fill.scissor.y, FloorDiv(minY - 128 + 255, 256)));
    const int y1 = static_cast<int>(
        std::min<int64_t>(fill.scissor.y + fill.scissor.height - 1, FloorDiv(maxY - 128, 256)));
    if (x0 > x1 || y0 > y1) return 0;

    // w0 faces a (edge b -> c), w1 faces b (edge c -> a), w2 faces c (edge a -> b).
    const int64_t ax0 = c.x - b.x, ay0 = c.y - b.y;
    const int64_t ax1 = a.x - c.x, ay1 = a.y - c.y;
    const int64_t ax2 = b.x - a.x, ay2 = b.y - a.y;
    const int64_t bias0 = Bias(b, c), bias1 = Bias(c, a), bias2 = Bias(a, b);
    const float invArea = 1.0f / static_cast<float>(area);
    const int64_t step0 = -ay0 * 256, step1 = -ay1 * 256, step2 = -ay2 * 256;

    const float du1 = b.u - a.u, du2 = c.u - a.u, dv1 = b.v - a.v, dv2 = c.v - a.v;
    const float dq1 = b.invW - a.invW, dq2 = c.invW - a.invW;
    const float dr1 = b.r - a.r, dr2 = c.r - a.r, dg1 = b.g - a.g, dg2 = c.g - a.g;
    const float db1 = b.b - a.b, db2 = c.b - a.b, da1 = b.a - a.a, da2 = c.a - a.a;
    const Color32 flat{ToByte(a.r), ToByte(a.g), ToByte(a.b), ToByte(a.a)};
    const Color32 white{255, 255, 255, 255};

    // The engine's own passes over one colour and affine uvs take whole runs at a time.
    constexpr bool kEnginePass = std::is_same_v<Op, AlphaBlendOp> || std::is_same_v<Op, CopyOp>;
    const Corner triangle[1][3] = {{a, b, c}};
    RunWriter<Op> runs(fill, triangle, 1, flat);
    const bool byRuns = kEnginePass && fill.affine && fill.flatColor && runs.Usable();
    if (byRuns) runs.SetBox(x0, x1, y0, y1);

    Color32* rows = fill.target->Data();
    const int stride = fill.target->Width();
    std::size_t written = 0;
    for (int y = y0; y <= y1; ++y) {
        const int64_t py = static_cast<int64_t>(y) * 256 + 128;
        const int64_t px = static_cast<int64_t>(x0) * 256 + 128;
        int64_t w0 = ax0 * (py - b.y) - ay0 * (px - b.x);
        int64_t w1 = ax1 * (py - c.y) - ay1 * (px - c.x);
        int64_t w2 = ax2 * (py - a.y) - ay2 * (px - a.x);
        // The row's run inside all three edges, worked out instead of tested pixel by pixel.
        int64_t lo = x0, hi = x1;
        const auto limit = [&lo, &hi, x0](int64_t w, int64_t bias, int64_t step) {
            const int64_t at = w + bias;
            if (step == 0) return at >= 0;
            if (step > 0) {
                if (at < 0) lo = std::max(lo, x0 + (-at + step - 1) / step);
                return true;
            }
            if (at < 0) return false;
            hi = std::min(hi, x0 + at / -step);
            return true;
        };
        if (!limit(w0, bias0, step0) || !limit(w1, bias1, step1) || !limit(w2, bias2, step2) || lo > hi)
            continue;
        const int64_t skip = lo - x0;
        w1 += step1 * skip;
        w2 += step2 * skip;
        Color32* row = rows + static_cast<std::size_t>(y) * stride;
        written += static_cast<std::size_t>(hi - lo + 1);
        if (byRuns) {
            runs.Row(row + lo, lo, y, hi - lo + 1);
            continue;
        }
        for (int x = static_cast<int>(lo); x <= static_cast<int>(hi); ++x, w1 += step1, w2 += step2) {
            const float l1 = static_cast<float>(w1) * invArea;
            const float l2 = static_cast<float>(w2) * invArea;
            float u = a.u + l1 * du1 + l2 * du2;
            float v = a.v + l1 * dv1 + l2 * dv2;
            float perW = 1.0f;
            if (!fill.affine) {
                perW = 1.0f / (a.invW + l1 * dq1 + l2 * dq2);
                u *= perW;
                v *= perW;
            }
            Color32 tint = flat;
            if (!fill.flatColor) {
                tint = {
                    ToByte((a.r + l1 * dr1 + l2 * dr2) * perW), ToByte((a.g + l1 * dg1 + l2 * dg2) * perW),
                    ToByte((a.b + l1 * db1 + l2 * db2) * perW), ToByte((a.a + l1 * da1 + l2 * da2) * perW)};
            }
            const Color32 texel = fill.source == nullptr ? white
                                                         : (fill.bilinear ? fill.source->SampleBilinear(u, v)
                                                                          : fill.source->SampleNearest(u, v));
            op(row[x], texel, tint, u, v, x, y);
        }
    }
    return written;
}

// An upright rectangle drawn by an engine pass as its two triangles `halves` (wound
// anticlockwise, sharing a diagonal, one colour, one linear uv over both) would draw it: the
// pixels whose centres lie inside, those on its right and top edges included, each by the
// arithmetic of the triangle that owns it. Rows are set up once for the whole rectangle.
// Whether it could: huge uvs go to the triangles.
template <class Op> bool FillRect(const Fill& fill, const Corner (&halves)[2][3], std::size_t& written) {
    const Color32 flat{ToByte(halves[0][0].r), ToByte(halves[0][0].g), ToByte(halves[0][0].b),
                       ToByte(halves[0][0].a)};
    RunWriter<Op> runs(fill, halves, 2, flat);
    if (!runs.Usable()) return false;
    int64_t left = halves[0][0].x, right = left, bottom = halves[0][0].y, top = bottom;
    for (const auto& half : halves) {
        for (const Corner& corner : half) {
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
            bottom = std::min(bottom, corner.y);
            top = std::max(top, corner.y);
        }
    }
    const int64_t x0 = std::max<int64_t>(fill.scissor.x, FloorDiv(left - 128, 256) + 1);
    const int64_t x1 = std::min<int64_t>(fill.scissor.x + fill.scissor.width - 1, FloorDiv(right - 128, 256));
    const int64_t y0 = std::max<int64_t>(fill.scissor.y, FloorDiv(bottom - 128, 256) + 1);
    const int64_t y1 = std::min<int64_t>(fill.scissor.y + fill.scissor.height - 1, FloorDiv(top - 128, 256));
    if (x0 > x1 || y0 > y1) return true;
    runs.SetBox(x0, x1, y0, y1);
    Color32* rows = fill.target->Data();
    const auto stride = static_cast<std::size_t>(fill.target->Width());
    for (int64_t y = y0; y <= y1; ++y)
        runs.Row(rows + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x0), x0, y,
                 x1 - x0 + 1);
    written += static_cast<std::size_t>((x1 - x0 + 1) * (y1 - y0 + 1));
    return true;
}

PixelRect Intersect(PixelRect a, PixelRect b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

struct DrawState {
    Fill fill;
    const ShaderPass* pass;
    PassContext context;
    float vx, vy, vw, vh;
};
} // namespace

namespace {
// Whether a triangle's facing is the one `cull` leaves out (1 front, 2 back). Its facing is read
// in normalised device coordinates (y up), where the front turns anticlockwise; a triangle with a
// corner behind the eye has no single facing there and is kept.
bool Culled(const Vector4& a, const Vector4& b, const Vector4& c, int cull) {
    if (a.w <= 0.0f || b.w <= 0.0f || c.w <= 0.0f) return false;
    const float ax = a.x / a.w, ay = a.y / a.w;
    const float area = (b.x / b.w - ax) * (c.y / c.w - ay) - (c.x / c.w - ax) * (b.y / b.w - ay);
    if (area == 0.0f) return false;
    const bool front = area > 0.0f;
    return (cull == 1 && front) || (cull == 2 && !front);
}
} // namespace

void Rasterizer::Draw(const Target& target, const Matrix4x4& toClip, const DrawGeometry& geometry,
                      const Material* material, int pass, const Texture* source) {
    if (target.texture == nullptr || geometry.indices.empty()) return;
    const Shader* shader = material ? &material->GetShader() : Shader::Find(Shader::kCopy);
    const Texture* main = source ? source : (material ? material->MainTexture() : nullptr);
    Vector2 offset{0.0f, 0.0f}, scale{1.0f, 1.0f};
    if (material != nullptr) {
        offset = material->GetTextureOffset(Material::kMainTexture);
        scale = material->GetTextureScale(Material::kMainTexture);
    }

    const std::size_t count = geometry.positions.size();
    vertices_.resize(count);
    const bool hasUv = geometry.uvs.size() >= count;
    const bool hasColor = geometry.colors.size() >= count;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3& p = geometry.positions[i];
        ClipVertex& out = vertices_[i];
        out.clip = toClip * Vector4{p.x, p.y, p.z, 1.0f};
        const Vector2 uv = hasUv ? geometry.uvs[i] : Vector2{0.0f, 0.0f};
        out.u = uv.x * scale.x + offset.x;
        out.v = uv.y * scale.y + offset.y;
        const Color32 color = hasColor ? geometry.colors[i] : Color32{255, 255, 255, 255};
        out.r = color.r;
        out.g = color.g;
        out.b = color.b;
        out.a = color.a;
    }

    const PixelRect whole{0, 0, target.texture->Width(), target.texture->Height()};
    DrawState state;
    state.fill.target = target.texture;
    state.fill.scissor = Intersect(Intersect(target.scissor, whole), target.viewport);
    state.fill.source = main;
    state.fill.bilinear = main != nullptr && main->Filter() == Sampling::Smooth;
    state.fill.columns = &columns_;
    state.pass = &shader->Pass(pass);
    state.context.material = material;
    state.context.source = main;
    state.context.targetWidth = whole.width;
    state.context.targetHeight = whole.height;
    state.vx = static_cast<float>(target.viewport.x);
    state.vy = static_cast<float>(target.viewport.y);
    state.vw = static_cast<float>(target.viewport.width);
    state.vh = static_cast<float>(target.viewport.height);
    if (state.fill.scissor.width == 0 || state.fill.scissor.height == 0) return;
    target_ = &target;
    pass_ = &state;

    const int cull = material != nullptr && material->HasProperty(Material::kCull)
                         ? static_cast<int>(material->FloatProperty(Material::kCull))
                         : 0;
    const std::size_t indexCount = geometry.indices.size() - geometry.indices.size() % 3;
    for (std::size_t i = 0; i < indexCount; i += 3) {
        const uint32_t ia = geometry.indices[i], ib = geometry.indices[i + 1], ic = geometry.indices[i + 2];
        if (ia >= count || ib >= count || ic >= count) continue;
        if (cull != 0 && Culled(vertices_[ia].clip, vertices_[ib].clip, vertices_[ic].clip, cull)) continue;
        // A quad's second half (a turn of a, c, d, sharing the first's diagonal a c): an upright
        // quad is filled at once.
        if (i + 6 <= indexCount) {
            const uint32_t next[3] = {geometry.indices[i + 3], geometry.indices[i + 4],
                                      geometry.indices[i + 5]};
            int turn = 0;
            while (turn < 3 && !(next[turn] == ia && next[(turn + 1) % 3] == ic))
                ++turn;
            const uint32_t is = turn < 3 ? next[(turn + 2) % 3] : 0;
            if (turn < 3 && is < count && is != ib &&
                !(cull != 0 &&
                  Culled(vertices_[next[0]].clip, vertices_[next[1]].clip, vertices_[next[2]].clip, cull)) &&
                DrawUpright({ia, ib, ic}, next, is)) {
                i += 3;
                continue;
            }
        }
        DrawTriangle(vertices_[ia], vertices_[ib], vertices_[ic]);
    }
    pass_ = nullptr;
    target_ = nullptr;
}

PixelRect Rasterizer::OverwrittenRect(const Target& target, const Matrix4x4& toClip, const DrawGeometry& geometry,
                                      const Material* material, int pass, const Texture* source) const {
    const PixelRect none{0, 0, 0, 0};
    if (target.texture == nullptr || geometry.positions.size() != 4 || geometry.indices.size() != 6) return none;
    const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
    if (!std::equal(geometry.indices.begin(), geometry.indices.end(), quad)) return none;
    const Shader* shader = material ? &material->GetShader() : Shader::Find(Shader::kCopy);
    const PassKind kind = shader->Pass(pass).kind;
    if (kind != PassKind::AlphaBlend && kind != PassKind::Copy) return none;
    if (kind == PassKind::AlphaBlend) {
        const Texture* main = source ? source : (material ? material->MainTexture() : nullptr);
        if (main != nullptr && !main->Opaque()) return none;
        if (geometry.colors.size() >= 4)
            for (std::size_t i = 0; i < 4; ++i)
                if (geometry.colors[i].a != 255) return none;
    }
    // The corners where the fill puts them; all inside every clipping plane, so no cut moves them.
    const float vx = static_cast<float>(target.viewport.x), vy = static_cast<float>(target.viewport.y);
    const float vw = static_cast<float>(target.viewport.width), vh = static_cast<float>(target.viewport.height);
    int64_t x[4], y[4];
    float firstW = 0.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector3& p = geometry.positions[i];
        const Vector4 clip = toClip * Vector4{p.x, p.y, p.z, 1.0f};
        if (!(clip.w > 0.0f) || (i > 0 && clip.w != firstW)) return none;
        firstW = clip.w;
        for (int plane = 0; plane < kPlaneCount; ++plane)
            if (!(PlaneDistance(clip, plane) >= 0.0f)) return none;
        const float invW = 1.0f / clip.w;
        x[i] = ToTarget(clip.x, invW, vx, vw);
        y[i] = ToTarget(clip.y, invW, vy, vh);
    }
    const bool across = x[0] == x[3] && x[1] == x[2] && y[0] == y[1] && y[2] == y[3];
    const bool down = x[0] == x[1] && x[2] == x[3] && y[0] == y[3] && y[1] == y[2];
    if (!across && !down) return none;
    // Pixel centres strictly inside the rectangle, so the edges' fill rule plays no part; the
    // diagonal's pixels go to one of the two triangles.
    const auto inside = [](int64_t a, int64_t b, int& first, int& last) {
        const int64_t lo = std::min(a, b), hi = std::max(a, b);
        first = static_cast<int>(std::clamp<int64_t>(FloorDiv(lo - 128, 256) + 1, -(1 << 30), 1 << 30));
        last = static_cast<int>(std::clamp<int64_t>(FloorDiv(hi - 128 - 1, 256), -(1 << 30), 1 << 30));
    };
    int x0, x1, y0, y1;
    inside(x[0], x[2], x0, x1);
    inside(y[0], y[2], y0, y1);
    const PixelRect whole{0, 0, target.texture->Width(), target.texture->Height()};
    const PixelRect limit = Intersect(Intersect(target.scissor, whole), target.viewport);
    if (x1 < x0 || y1 < y0) return none;
    return Intersect(limit, {x0, y0, x1 - x0 + 1, y1 - y0 + 1});
}

void Rasterizer::DrawTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
    bool inside = true;
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        const float da = PlaneDistance(a.clip, plane), db = PlaneDistance(b.clip, plane),
                    dc = PlaneDistance(c.clip, plane);
        if (da < 0.0f && db < 0.0f && dc < 0.0f) return;
        if (da < 0.0f || db < 0.0f || dc < 0.0f) inside = false;
    }
    polygon_[0][0] = a;
    polygon_[0][1] = b;
    polygon_[0][2] = c;
    if (inside) {
        DrawPolygon(3);
        return;
    }
    std::size_t n = 3;
    int from = 0;
    for (int plane = 0; plane < kPlaneCount && n >= 3; ++plane) {
        const ClipVertex* in = polygon_[from];
        ClipVertex* out = polygon_[1 - from];
        std::size_t m = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const ClipVertex& p = in[i];
            const ClipVertex& q = in[(i + 1) % n];
            const float dp = PlaneDistance(p.clip, plane), dq = PlaneDistance(q.clip, plane);
            if (dp >= 0.0f) out[m++] = p;
            if ((dp >= 0.0f) != (dq >= 0.0f)) {
                const float t = dp / (dp - dq);
                ClipVertex& cut = out[m++];
                cut.clip = p.clip + (q.clip - p.clip) * t;
                cut.u = p.u + (q.u - p.u) * t;
                cut.v = p.v + (q.v - p.v) * t;
                cut.r = p.r + (q.r - p.r) * t;
                cut.g = p.g + (q.g - p.g) * t;
                cut.b = p.b + (q.b - p.b) * t;
                cut.a = p.a + (q.a - p.a) * t;
            }
        }
        n = m;
        from = 1 - from;
    }
    if (n < 3) return;
    if (from != 0) std::copy(polygon_[1], polygon_[1] + n, polygon_[0]);
    DrawPolygon(n);
}

bool Rasterizer::DrawUpright(const uint32_t (&first)[3], const uint32_t (&second)[3], uint32_t s) {
    const DrawState& state = *static_cast<const DrawState*>(pass_);
    const PassKind kind = state.pass->kind;
    if (kind != PassKind::AlphaBlend && kind != PassKind::Copy) return false;
    const ClipVertex* quad[4] = {&vertices_[first[0]], &vertices_[first[1]], &vertices_[first[2]],
                                 &vertices_[s]};
    const ClipVertex& corner = *quad[0];
    // Inside every clipping plane at one depth and of one colour, so the triangles would be
    // neither cut nor shaded in perspective or by colour.
    if (!(corner.clip.w > 0.0f)) return false;
    for (const ClipVertex* vertex : quad) {
        if (vertex->clip.w != corner.clip.w || vertex->r != corner.r || vertex->g != corner.g ||
            vertex->b != corner.b || vertex->a != corner.a)
            return false;
        for (int plane = 0; plane < kPlaneCount; ++plane)
            if (!(PlaneDistance(vertex->clip, plane) >= 0.0f)) return false;
    }
    Corner corners[4];
    for (int i = 0; i < 4; ++i) {
        const ClipVertex& vertex = *quad[i];
        const float invW = 1.0f / vertex.clip.w;
        corners[i] = {ToTarget(vertex.clip.x, invW, state.vx, state.vw),
                      ToTarget(vertex.clip.y, invW, state.vy, state.vh),
                      invW,
                      vertex.u,
                      vertex.v,
                      vertex.r,
                      vertex.g,
                      vertex.b,
                      vertex.a};
    }
    const Corner &cp = corners[0], &cq = corners[1], &cr = corners[2], &cs = corners[3];
    // Upright on the target, with each of u and v following one of its sides, so both halves
    // give one linear uv.
    const bool upright = (cp.x == cq.x && cr.x == cs.x && cq.y == cr.y && cs.y == cp.y) ||
                         (cp.y == cq.y && cr.y == cs.y && cq.x == cr.x && cs.x == cp.x);
    const auto follows = [](float tp, float tq, float tr, float ts) {
        return (tq == tr && ts == tp) || (tq == tp && ts == tr);
    };
    if (!upright || !follows(cp.u, cq.u, cr.u, cs.u) || !follows(cp.v, cq.v, cr.v, cs.v)) return false;
    // Each half keeps its own corner order: the walk's arithmetic starts at its first corner.
    const auto at = [&](uint32_t index) {
        return index == first[0] ? cp : (index == first[1] ? cq : (index == first[2] ? cr : cs));
    };
    Corner halves[2][3] = {{cp, cq, cr}, {at(second[0]), at(second[1]), at(second[2])}};
    for (auto& half : halves) {
        const int64_t area = (half[1].x - half[0].x) * (half[2].y - half[0].y) -
                             (half[1].y - half[0].y) * (half[2].x - half[0].x);
        if (area == 0) return false;
        if (area < 0) std::swap(half[1], half[2]);
    }
    Fill fill = state.fill;
    fill.affine = true;
    fill.flatColor = true;
    std::size_t written = 0;
    const bool drawn = kind == PassKind::Copy ? FillRect<CopyOp>(fill, halves, written)
                                              : FillRect<AlphaBlendOp>(fill, halves, written);
    pixelsWritten_ += written;
    return drawn;
}

void Rasterizer::DrawPolygon(std::size_t count) {
    const DrawState& state = *static_cast<const DrawState*>(pass_);
    Corner corners[16];
    bool affine = true;
    bool flat = true;
    for (std::size_t i = 0; i < count; ++i) {
        const ClipVertex& p = polygon_[0][i];
        if (!(p.clip.w > 0.0f)) return;
        if (p.clip.w != polygon_[0][0].clip.w) affine = false;
        if (p.r != polygon_[0][0].r || p.g != polygon_[0][0].g || p.b != polygon_[0][0].b ||
            p.a != polygon_[0][0].a)
            flat = false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const ClipVertex& p = polygon_[0][i];
        const float invW = 1.0f / p.clip.w;
        const float k = affine ? 1.0f : invW;
        corners[i] = {ToTarget(p.clip.x, invW, state.vx, state.vw), ToTarget(p.clip.y, invW, state.vy, state.vh),
                      invW, p.u * k, p.v * k, p.r * k, p.g * k, p.b * k, p.a * k};
    }
    Fill fill = state.fill;
    fill.affine = affine;
    fill.flatColor = flat;
    for (std::size_t i = 1; i + 1 < count; ++i) {
        Corner a = corners[0], b = corners[i], c = corners[i + 1];
        // Either winding draws: mirrored sprites and meshes face the other way.
        const int64_t area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area < 0) std::swap(b, c);
        switch (state.pass->kind) {
        case PassKind::AlphaBlend:
            pixelsWritten_ += FillTriangle(fill, a, b, c, AlphaBlendOp{});
            break;
        case PassKind::Copy:
            pixelsWritten_ += FillTriangle(fill, a, b, c, CopyOp{});
            break;
        default:
            pixelsWritten_ += FillTriangle(fill, a, b, c, ProgramOp{state.pass->program, state.context});
            break;
        }
    }
}

} // namespace Engine
