// The atlas's direct copy writes the bytes a pass of its copy shader writes, over every kind of
// place: at the picture's own size, scaled, a part of the source, cut by the atlas's edge.

#include "AtlasTestSupport.h"

#include "Engine/render/Drawing.h"
#include "ExternalShared/media/atlas/RuntimeAtlasBuildImage.h"

namespace AtlasTests {
namespace {

struct CopyCase {
    const char* name;
    int sourceWidth, sourceHeight;
    Engine::Sampling filter;
    Engine::Vector4 rect; // place in atlas pixels
    // Start and size as fractions of the source. With a 16 x 16 source, 0.25 and 0.5 start at
    // pixel 4, 8, and 0.375 covers 6 pixels each way.
    Engine::Vector4 uv;   // part of the source
    // The pixels to be written, as position and size. Except in the last case, the size is that of
    // the place plus 2, rounded up: 13.5 by 10.25 gives 16 by 13.
    Engine::PixelRect area;
};

// The targets are 32 x 28. The case at the edge starts at 24, 20 and would reach 36, 32, so both
// copies have to cut it. The last case writes over the whole target although its picture covers
// only 6 x 6.
const CopyCase kCases[] = {
    {"own size, nearest", 9, 7, Engine::Sampling::Nearest, {3, 5, 9, 7}, {0, 0, 1, 1}, {3, 5, 11, 9}},
    {"own size, smooth", 9, 7, Engine::Sampling::Smooth, {3, 5, 9, 7}, {0, 0, 1, 1}, {3, 5, 11, 9}},
    {"magnified, smooth",
     5,
     4,
     Engine::Sampling::Smooth,
     {0, 0, 13.5f, 10.25f},
     {0, 0, 1, 1},
     {0, 0, 16, 13}},
    {"shrunk, nearest", 17, 11, Engine::Sampling::Nearest, {6, 2, 7, 5}, {0, 0, 1, 1}, {6, 2, 9, 7}},
    {"a part of the source",
     16,
     16,
     Engine::Sampling::Smooth,
     {2, 2, 6, 6},
     {0.25f, 0.5f, 0.375f, 0.375f},
     {2, 2, 8, 8}},
    {"cut by the atlas's edge",
     12,
     12,
     Engine::Sampling::Smooth,
     {24, 20, 12, 12},
     {0, 0, 1, 1},
     {24, 20, 14, 14}},
    {"an area wider than the place",
     6,
     6,
     Engine::Sampling::Nearest,
     {10, 10, 6, 6},
     {0, 0, 1, 1},
     {0, 0, 32, 28}},
};

// GoogleTest finds this function by its name and argument type and prints the case's name on
// failure instead of its raw bytes.
void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

class AtlasCopyTest : public AtlasTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(AtlasCopyTest, TheDirectCopyWritesWhatTheShaderWrites) {
    const CopyCase& c = GetParam();
    Engine::Texture* source = Engine::Texture::Create(c.sourceWidth, c.sourceHeight, "source");
    // Each channel follows its own formula, alpha included, so swapped channels, shifted pixels
    // and mirrored rows all change the result. Values above 255 wrap around in the cast.
    for (int y = 0; y < c.sourceHeight; ++y)
        for (int x = 0; x < c.sourceWidth; ++x)
            source->SetPixel32(x, y,
                               {static_cast<uint8_t>(x * 29 + y * 3), static_cast<uint8_t>(y * 41 + 7),
                                static_cast<uint8_t>((x ^ y) * 17), static_cast<uint8_t>(255 - x * 5)});
    source->SetFilter(c.filter);
    source->SetWrap(Engine::WrapMode::Clamp);

    // The copy material is returned by reference and keeps its values between cases, so each case
    // sets all four properties itself. Both copies below read them from this one material.
    Engine::Material& copy = Vexo::RuntimeAtlas::CopyMaterial();
    namespace Build = Vexo::RuntimeAtlasBuildImage;
    copy.SetVectorProperty(Build::UV_ID, c.uv);
    copy.SetVectorProperty(Build::RECT_ID, c.rect);
    copy.SetVectorProperty(Build::ATLAS_RECT_ID, {32.0f, 28.0f, 2.0f, 2.0f});
    copy.SetVectorProperty(Build::TEXT_SIZE_ID, {static_cast<float>(c.sourceWidth),
                                                 static_cast<float>(c.sourceHeight), 0.0f, 0.0f});

    Engine::RenderTarget* shaded = Engine::RenderTarget::Create(32, 28);
    Engine::RenderTarget* direct = Engine::RenderTarget::Create(32, 28);
    // Both targets start with the same varied pattern. A pixel that only one copy writes, inside
    // or outside the area, then differs from its counterpart.
    for (Engine::RenderTarget* target : {shaded, direct})
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 32; ++x)
                target->SetPixel32(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 200, 100});
    // The reference result: one pass of the shader, limited to the same area that the direct copy
    // is given.
    host->Draw().DrawFull(source, shaded, &copy, 0, &c.area);
    Build::CopyInto(*source, *direct, copy, c.area);

    int differing = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 32; ++x)
            if (!(shaded->GetPixel32(x, y) == direct->GetPixel32(x, y))) ++differing;
    EXPECT_EQ(differing, 0) << c.name;
}

// Runs the test once for each entry of kCases, so a new kind of place needs only a new entry
// there.
INSTANTIATE_TEST_SUITE_P(Places, AtlasCopyTest, ::testing::ValuesIn(kCases));

} // namespace
} // namespace AtlasTests
