/*
 * Makes picture files in two ways. The short way hands a pixel pattern to the stb writers, which
 * pass their output through a callback into a byte vector. The long way gives a test control over
 * each part of a PNG: rows are filtered, wrapped as a zlib stream, placed in a chunk's data and
 * joined with a header chunk and others into a file. The functions share no state, and the chunk
 * helpers write the values they get without checking them, so the caller answers for chunk order
 * and content.
 */
#pragma once

// PNG and JPEG files built in memory for tests, from a test pattern of the given size.

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// RGBA rows of a pattern that changes with every byte, so a lost or moved byte shows.
inline std::vector<std::uint8_t> PatternPixels(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Only the low byte is kept: index 36 gives 252 and index 37 gives 259, stored as 3. As 7 is
    // odd, all 256 values occur before the pattern repeats, which is every 64 pixels. Alpha varies
    // like the colours.
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(i * 7);
    return rgba;
}

// The stb write callback, with the target vector as its context. It appends because a writer may
// deliver one file in several calls.
inline void AppendPictureBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// A PNG of the given RGBA rows, top row first.
inline std::vector<std::uint8_t> PngOf(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    // The rows must hold width * height * 4 bytes, packed without padding: 4 is the channel count
    // and width * 4 the distance between rows.
    stbi_write_png_to_func(&AppendPictureBytes, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

inline std::vector<std::uint8_t> PatternPng(int width, int height) {
    return PngOf(width, height, PatternPixels(width, height));
}

inline std::vector<std::uint8_t> PatternJpeg(int width, int height) {
    std::vector<std::uint8_t> out;
    const std::vector<std::uint8_t> rgba = PatternPixels(width, height);
    // JPEG has no alpha, so the fourth channel is not stored, and at quality 90 the decoded
    // colours are close to the pattern, not equal to it.
    stbi_write_jpg_to_func(&AppendPictureBytes, &out, width, height, 4, rgba.data(), 90);
    return out;
}

// ---- PNG files put together chunk by chunk, for the paths of the readers.

inline void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Highest byte first, as PNG and zlib's checksum need: 0x01020304 is appended as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Returns the running value without the final inversion, so a result can be passed back as `crc`
// to go on over more bytes; the caller inverts at the end.
inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

struct PngChunk {
    std::string type; // four letters
    std::vector<std::uint8_t> data;
};

// The signature, then each chunk with its length and checksum.
inline std::vector<std::uint8_t> PngFromChunks(const std::vector<PngChunk>& chunks) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (const PngChunk& chunk : chunks) {
        PutBig32(out, static_cast<std::uint32_t>(chunk.data.size()));
        // The checksum covers the type and the data but not the length, so its start is noted
        // after the length is written. A chunk without data, such as IEND, still gets a checksum
        // over its type.
        const std::size_t typeAt = out.size();
        out.insert(out.end(), chunk.type.begin(), chunk.type.end());
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
        PutBig32(out, Crc32(out.data() + typeAt, out.size() - typeAt) ^ 0xFFFFFFFFu);
    }
    return out;
}

inline PngChunk PngHeaderChunk(std::uint32_t width, std::uint32_t height, std::uint8_t depth = 8,
                               std::uint8_t colourType = 6, std::uint8_t interlace = 0) {
    PngChunk chunk{"IHDR", {}};
    PutBig32(chunk.data, width);
    PutBig32(chunk.data, height);
    // With the two sizes this makes the 13 bytes of IHDR. The two fixed zeros are the compression
    // and filter methods, and the default colour type 6 is RGBA.
    chunk.data.insert(chunk.data.end(), {depth, colourType, 0, 0, interlace});
    return chunk;
}

// `raw` as a zlib stream of stored (uncompressed) blocks; `checksum` false spoils its Adler-32.
inline std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw, bool checksum = true) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so empty input still yields the final block a stream needs.
    do {
        // A stored block has a 16-bit length, so 70000 bytes become a block of 65535 marked 0 and
        // a last one of 4465 marked 1.
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        out.push_back(at + length == raw.size() ? 1 : 0);
        // Length and then its complement, both low byte first, unlike the checksum at the end.
        out.insert(out.end(), {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
                               static_cast<std::uint8_t>(~length), static_cast<std::uint8_t>(~length >> 8)});
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // For the single byte 97 both sums are 98, giving 0x00620062. Spoiling flips only the lowest
    // bit, so the blocks themselves stay readable.
    PutBig32(out, (b << 16 | a) ^ (checksum ? 0u : 1u));
    return out;
}

inline int PaethGuess(int left, int up, int upLeft) {
    const int guess = left + up - upLeft;
    const int toLeft = guess > left ? guess - left : left - guess;
    const int toUp = guess > up ? guess - up : up - guess;
    const int toUpLeft = guess > upLeft ? guess - upLeft : upLeft - guess;
    // Ties go to left, then up, then upLeft, and a decoder must choose alike. With left 10, up 20
    // and upLeft 12 the guess is 18, the distances are 8, 2 and 6, and up is returned.
    if (toLeft <= toUp && toLeft <= toUpLeft) return left;
    return toUp <= toUpLeft ? up : upLeft;
}

// Rows of `pixels` (top first, `pixelBytes` a pixel) each behind its filter byte, row r filtered
// with `filters[r % filters.size()]` (0 none, 1 sub, 2 up, 3 average, 4 Paeth).
inline std::vector<std::uint8_t> FilteredRows(const std::vector<std::uint8_t>& pixels, int width, int height,
                                              int pixelBytes, const std::vector<std::uint8_t>& filters) {
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(pixelBytes);
    const std::size_t b = static_cast<std::size_t>(pixelBytes);
    std::vector<std::uint8_t> out;
    for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r) {
        // `filters` must not be empty, since its size is the divisor. With {0, 4}, even rows are
        // plain and odd rows use Paeth.
        const std::uint8_t filter = filters[r % filters.size()];
        out.push_back(filter);
        const std::uint8_t* row = pixels.data() + r * stride;
        for (std::size_t i = 0; i < stride; ++i) {
            // Neighbours come from the unfiltered pixels, which a decoder has restored by then;
            // those outside the picture count as 0.
            const int left = i >= b ? row[i - b] : 0;
            const int up = r > 0 ? row[i - stride] : 0;
            const int upLeft = r > 0 && i >= b ? row[i - stride - b] : 0;
            int guess = 0;
            if (filter == 1) guess = left;
            if (filter == 2) guess = up;
            if (filter == 3) guess = (left + up) / 2;
            if (filter == 4) guess = PaethGuess(left, up, upLeft);
            // The difference wraps modulo 256: a value of 5 with guess 10 is stored as 251, and
            // adding 10 back gives 5 again.
            out.push_back(static_cast<std::uint8_t>(row[i] - guess));
        }
    }
    return out;
}

} // namespace TestSupport
