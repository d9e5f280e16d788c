// Clip decoding: the WAV forms the game ships, and clear refusals for everything else.

#include "Engine/audio/SoundClip.h"
#include "Engine/resources/Resources.h"
#include "support/CountingAllocator.h"
#include "support/OggPages.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Engine::SoundClip;
using namespace TestSupport;

// Each case pairs a WAV built in memory with the exact samples expected, covering how integer
// widths are scaled and what becomes of float values outside the usual range.
TEST(SoundClipTest, DecodesPcmAndFloatWav) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int channels;
        int rate;
        std::vector<float> samples;
    };
    // 8-bit samples are unsigned around 128, so 192 gives (192 - 128) / 128 = 0.5 and 0 gives -1.
    // 16-bit ones are signed and divided by 32768, so bytes 00 40 read as 0x4000 = 16384, or 0.5.
    // Float samples pass unclamped: -1.5 stays -1.5.
    const Case cases[] = {
        {"8-bit mono",
         WavFile(1, 1, 8000, 8, {0, 128, 255, 192}),
         1,
         8000,
         {-1.0f, 0.0f, 127.0f / 128, 0.5f}},
        {"16-bit stereo",
         WavFile(1, 2, 22050, 16, Pcm16({-32768, 16384, 0, 32767})),
         2,
         22050,
         {-1.0f, 0.5f, 0.0f, 32767.0f / 32768}},
        {"float mono", WavFile(3, 1, 48000, 32, Float32({0.25f, -1.5f})), 1, 48000, {0.25f, -1.5f}},
        {"odd trailing byte ignored", WavFile(1, 1, 8000, 16, {0x00, 0x40, 0x7f}), 1, 8000, {0.5f}},
        {"float non-numbers are silence",
         WavFile(3, 2, 8000, 32,
                 Float32({std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 0.5f})),
         2,
         8000,
         {0.0f, 0.0f, 0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = SoundClip::Decode(c.bytes, "t", &error);
        // A fatal check, because the lines after it dereference the clip.
        ASSERT_NE(clip, nullptr) << c.what << ": " << error;
        EXPECT_EQ(clip->Channels(), c.channels) << c.what;
        EXPECT_EQ(clip->SampleRate(), c.rate) << c.what;
        // Exact equality holds because dividing by 128 or 32768 loses nothing in a float. A NaN
        // left in the samples would fail here, since it never equals itself.
        EXPECT_EQ(clip->Samples(), c.samples) << c.what;
    }
}

TEST(SoundClipTest, SkipsUnknownChunksAndReadsTheLength) {
    const std::vector<std::uint8_t> plain = WavFile(1, 1, 4, 16, Pcm16({1, 2, 3, 4, 5, 6, 7, 8}));
    // A "LIST" chunk of odd size (padded) between the header and "fmt ".
    std::vector<std::uint8_t> bytes(plain.begin(), plain.begin() + 12);
    // The chunk states a size of 3 but takes 4 bytes of body, as RIFF pads odd chunks to an even
    // length. A reader that advanced by 3 would land on the pad byte and miss "fmt ".
    for (int b : {int('L'), int('I'), int('S'), int('T'), 3, 0, 0, 0, int('a'), int('b'), int('c'), 0})
        bytes.push_back(static_cast<std::uint8_t>(b));
    for (std::size_t i = 12; i < plain.size(); ++i)
        bytes.push_back(plain[i]);
    auto clip = SoundClip::DecodeWav(bytes, "t");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frames(), 8u);
    // 8 mono frames at 4 frames a second last 2 seconds.
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f);
}

TEST(SoundClipTest, RefusesWhatItCannotPlayWithAReason) {
    std::vector<std::uint8_t> truncated = WavFile(1, 1, 8000, 16, Pcm16({1, 2, 3}));
    // The data chunk still states 6 bytes while only 4 are left.
    truncated.resize(truncated.size() - 2);
    std::vector<std::uint8_t> noData = WavFile(1, 1, 8000, 16, {});
    // 36 bytes hold the 12-byte RIFF header and a 24-byte "fmt " chunk, so the file ends just
    // before the data chunk's header.
    noData.resize(36);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // The first bytes choose the decoder: the last case is refused as Ogg because it opens with
    // "OggS", while the first two match neither format.
    const Case cases[] = {
        {"empty", {}, "neither a WAV nor an Ogg Vorbis file"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "neither a WAV nor an Ogg Vorbis file"},
        {"three channels", WavFile(1, 3, 8000, 16, Pcm16({0, 0, 0})), "3 channels (mono or stereo only)"},
        {"24-bit", WavFile(1, 1, 8000, 24, {0, 0, 0}), "format 1 with 24 bits"},
        {"compressed", WavFile(2, 1, 8000, 4, {0}), "format 2 with 4 bits"},
        {"zero rate", WavFile(1, 1, 0, 16, Pcm16({0})), "sample rate 0"},
        {"chunk past the end", truncated, "runs past the end"},
        {"no data", noData, "no data chunk"},
        {"bad ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0}, "not a readable Ogg Vorbis stream"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SoundClip::Decode(c.bytes, "x", &error), nullptr) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(SoundClipTest, SamplesMadeInCodeMustBeWholeFrames) {
    // 4 samples in 2 channels make 2 whole frames. Each refusal below breaks one rule: 3 samples
    // leave half a stereo frame, 3 channels are too many even for a whole frame, and a rate of 0
    // is refused for a valid mono sample.
    EXPECT_NE(SoundClip::FromSamples("a", 2, 8, {0, 0, 1, 1}), nullptr);
    EXPECT_EQ(SoundClip::FromSamples("b", 2, 8, {0, 0, 1}), nullptr);
    EXPECT_EQ(SoundClip::FromSamples("c", 3, 8, {0, 0, 0}), nullptr);
    EXPECT_EQ(SoundClip::FromSamples("d", 1, 0, {0}), nullptr);
}

} // namespace

namespace {

TEST(SoundClipTest, DecodesOggVorbisAndRefusesACutStream) {
    Engine::Resources::ResetForTests();
    const auto bytes = Engine::Resources::LoadBytes("Sounds/Music/main_menu.ogg");
    ASSERT_TRUE(bytes) << "the generated music (target quabb_content)";
    std::string error;
    auto clip = Engine::SoundClip::Decode(*bytes, "menu", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 44100);
    // The product is about 20.87 seconds, and the tolerance of 0.01 allows 441 frames either way
    // at 44100 Hz.
    EXPECT_NEAR(clip->Length(), 8 * 4 * 60.0f / 92.0f, 0.01f);

    // The piece still begins with "OggS", so it reaches the Ogg decoder and the refusal carries
    // the clip's name in the Ogg form.
    const std::vector<std::uint8_t> cut(bytes->begin(), bytes->begin() + 200);
    EXPECT_EQ(Engine::SoundClip::Decode(cut, "cut", &error), nullptr);
    EXPECT_NE(error.find("Ogg 'cut'"), std::string::npos) << error;
}

} // namespace

namespace {

using TestSupport::FirstOggPages;
using TestSupport::OggPageStarts;
using TestSupport::RepairOggChecksums;

// Returns a copy, so the bytes stay valid when a test resets Resources again. A failed load gives
// an empty vector, which callers must rule out before they index into it.
std::vector<std::uint8_t> MenuMusic() {
    Engine::Resources::ResetForTests();
    auto bytes = Engine::Resources::LoadBytes("Sounds/Music/main_menu.ogg");
    return bytes ? *bytes : std::vector<std::uint8_t>();
}

// The largest absolute sample over all channels. A clip without samples gives 0, and a streamed
// clip keeps its sample list empty, so pass one made by Decode.
float Peak(const Engine::SoundClip& clip) {
    float peak = 0.0f;
    for (float sample : clip.Samples())
        peak = std::max(peak, std::abs(sample));
    return peak;
}

TEST(SoundClipTest, TheGameMusicDecodesWithItsLevel) {
    const std::vector<std::uint8_t> bytes = MenuMusic();
    ASSERT_FALSE(bytes.empty()) << "the generated music (target quabb_content)";
    auto clip = SoundClip::Decode(bytes, "menu");
    ASSERT_NE(clip, nullptr);
    // Lossy coding moves the peak a little; a decoder that scaled or dropped samples would not.
    EXPECT_GT(Peak(*clip), 0.3f);
    EXPECT_LE(Peak(*clip), 1.05f);
    // The other music loop is made the same way.
    Engine::Resources::ResetForTests();
    const auto swing = Engine::Resources::LoadBytes("Sounds/Music/full_happy-electro-swing.ogg");
    ASSERT_TRUE(swing);
    std::string error;
    auto other = SoundClip::Decode(*swing, "swing", &error);
    ASSERT_NE(other, nullptr) << error;
    EXPECT_GT(Peak(*other), 0.3f);
    // Its first pages alone, closed as a stream, are a shorter clip of the same kind.
    auto start = SoundClip::Decode(FirstOggPages(bytes, 6), "start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Channels(), 2);
    EXPECT_LT(start->Frames(), clip->Frames());
}

// Changed and cut-off files of the game's own kind: refused with a reason, never a crash, and
// (under the sanitizers) never a leak.
TEST(SoundClipTest, DamagedAndCutOffOggIsRefused) {
    const std::vector<std::uint8_t> bytes = MenuMusic();
    ASSERT_FALSE(bytes.empty()) << "the generated music (target quabb_content)";
    const std::vector<std::size_t> pages = OggPageStarts(bytes);
    // The cuts below index pages[2] and pages[3].
    ASSERT_GE(pages.size(), 4u);
    ASSERT_GT(bytes.size(), 166u);
    std::vector<std::uint8_t> changed = bytes;
    // With the old checksum the edited page is dropped whole; with a new one the edit gets through
    // to the Vorbis decoder. The two cases therefore fail at different stages.
    changed[166] = 0x6a;
    std::vector<std::uint8_t> changedWithChecksums = changed;
    RepairOggChecksums(changedWithChecksums);
    std::vector<std::uint8_t> extended = bytes;
    // Five bytes open a new page but fall short of the 27-byte Ogg page header.
    extended.insert(extended.end(), {'O', 'g', 'g', 'S', 0});
    std::vector<std::uint8_t> twice = bytes;
    twice.insert(twice.end(), bytes.begin(), bytes.end());
    std::vector<std::uint8_t> chained = twice;
    // Only pages of the second copy are touched, and all with the same XOR, so that copy remains
    // one consistent stream with its own serial.
    for (std::size_t page : OggPageStarts(chained))
        if (page >= bytes.size()) chained[page + 14] ^= 0x5A; // another serial number
    // The checksum covers the page header too, so it must be set after the serials change.
    RepairOggChecksums(chained);
    const auto cut = [&](std::size_t length) {
        return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason; // nullptr: any reason
    };
    // The cuts at pages[3] and at the middle page leave only whole pages, so nothing but the
    // missing end of the stream gives them away. The 20-byte cut does not even hold one page
    // header.
    const Case cases[] = {
        {"byte 166 changed", changed, "not a readable Ogg Vorbis stream"},
        {"byte 166 changed, checksums set again", changedWithChecksums, nullptr},
        {"cut in the headers", cut(pages[2] - 10), "the stream is cut off"},
        {"cut in the first page", cut(20), "not a readable Ogg Vorbis stream"},
        {"bytes after the last page", extended, "the stream is cut off"},
        {"the stream twice", twice, "more than one stream (one only)"},
        {"a second stream after the first", chained, "more than one stream (one only)"},
        {"cut after the headers", cut(pages[3]), "the stream is cut off"},
        {"cut in the middle of a page", cut(bytes.size() / 2), "the stream is cut off"},
        {"cut at a page in the middle", cut(pages[pages.size() / 2]), "the stream is cut off"},
        {"last byte missing", cut(bytes.size() - 1), "the stream is cut off"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SoundClip::Decode(c.bytes, "x", &error), nullptr) << c.what;
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix. It also holds the case without a set reason to a proper Ogg message.
        EXPECT_EQ(error.rfind("Ogg 'x': ", 0), 0u) << c.what << ": " << error;
        if (c.reason != nullptr) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        }
    }
}

TEST(SoundClipTest, OggStatingMoreThanTenMinutesIsRefusedBeforeDecoding) {
    const std::vector<std::uint8_t> bytes = MenuMusic();
    ASSERT_FALSE(bytes.empty()) << "the generated music (target quabb_content)";
    const std::vector<std::size_t> pages = OggPageStarts(bytes);
    ASSERT_FALSE(pages.empty());
    // The last page's position (in frames) gives the stream's length: make it 10 minutes and a
    // frame of stereo at 44.1 kHz.
    std::vector<std::uint8_t> longer = bytes;
    // 600 * 44100 + 1 = 26460001, a single frame over the limit.
    const std::uint64_t frames = 600ull * 44100 + 1;
    // The position is 8 bytes, lowest first, at offset 6 of the page header: 26460001 is
    // 0x0193BF61, written as 61 BF 93 01 and four zeros.
    for (int b = 0; b < 8; ++b)
        longer[pages.back() + 6 + b] = static_cast<std::uint8_t>(frames >> (8 * b));
    // Without this the edited page would fail its checksum, and the refusal would not come from
    // the stated length.
    RepairOggChecksums(longer);
    std::string error;
    // Opened after the altered copy is built, so that copy is not counted.
    TestSupport::AllocationScope scope;
    EXPECT_EQ(SoundClip::Decode(longer, "long", &error), nullptr);
    EXPECT_NE(error.find("Ogg 'long': decodes to more than 10 minutes of stereo"), std::string::npos) << error;
    // Decoded float samples would take far more room than the compressed file, so staying below
    // the file's size shows that they were not produced.
    EXPECT_LT(scope.Bytes(), bytes.size()) << "refused before the samples were decoded";
}

} // namespace
