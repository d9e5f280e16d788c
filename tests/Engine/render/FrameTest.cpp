/*
 * Draws small scenes through a headless host and checks the resulting pixels, the messages sent to
 * scene objects, and how long textures and render targets live. The frame tests set up a camera
 * and drawers, step the host, and then read the screen buffer or the recorded messages. A change
 * to the scene shows only after a further step. One world unit is one pixel here, with the origin
 * at the bottom left, so the coordinates given to a rectangle are also the pixels it covers. The
 * host is state shared by the fixture's helpers, and one test replaces it midway to show that a
 * picture depends on the scene alone.
 */
#include "Engine/RenderTestSupport.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/render/LineDrawer.h"
#include "Engine/render/Material.h"
#include "support/CountingAllocator.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using Engine::Color32;

class FrameTest : public RenderTests::RenderTest {
protected:
    // The two sides differ, so a picture with width and height swapped cannot pass for the right
    // one.
    static constexpr int kWidth = 48;
    static constexpr int kHeight = 32;

    // A small scene: a sky, a ground strip, a half-transparent square over it and a line.
    void BuildScene() {
        // The background reaches the reference as bytes: 0.25 * 255 = 63.75 gives 64, 0.5 * 255 =
        // 127.5 gives 128, and 1 gives 255.
        MakeCamera(kWidth, kHeight, {0.25f, 0.5f, 1.0f, 1.0f});
        Rectangle(Solid({60, 160, 40, 255}), 0.0f, 0.0f, kWidth, 8.0f, "Ground");
        // The square spans rows 4 to 19 and the ground ends at row 8, so the blend is tested over
        // both the ground and the sky.
        Engine::SpriteDrawer* glass =
            Rectangle(Solid({255, 255, 255, 255}), 8.0f, 4.0f, 16.0f, 16.0f, "Glass");
        glass->SetColor({1.0f, 0.0f, 0.0f, 0.5f});
        glass->SetSortingOrder(1);
        Engine::SceneObject* object = Engine::SceneObject::Create("Trail");
        auto* line = object->AddComponent<Engine::LineDrawer>();
        // A line of width 4 along y = 24 reaches two units to either side, which makes it rows 22
        // to 25 and columns 30 to 45 in the reference.
        line->AddPosition({30.0f, 24.0f, 0.0f});
        line->AddPosition({46.0f, 24.0f, 0.0f});
        line->SetWidth(4.0f, 4.0f);
        line->SetColors(Engine::Color::Yellow(), Engine::Color::Yellow());
        line->SetSortingOrder(2);
    }

    // The same picture worked out by hand, rectangle by rectangle.
    static std::vector<Color32> Reference() {
        // Row 0 is the bottom row, as in the screen buffer, so the index is y * kWidth + x with y
        // counted upwards.
        std::vector<Color32> pixels(kWidth * kHeight, Color32{64, 128, 255, 255});
        // The upper bounds are exclusive. The colour function is given the pixel already there, so
        // the calls have to follow the drawing order: ground, glass, line.
        auto fill = [&pixels](int x0, int y0, int x1, int y1, auto colour) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    pixels[y * kWidth + x] = colour(pixels[y * kWidth + x]);
        };
        fill(0, 0, kWidth, 8, [](Color32) { return Color32{60, 160, 40, 255}; });
        fill(8, 4, 24, 20, [](Color32 under) {
            // An alpha of 0.5 becomes 128 of 255, which leaves 127 for what lies below; the added
            // 127 rounds to the nearest value. Red over the ground's 60 gives (255 * 128 + 60 *
            // 127 + 127) / 255 = 158, and over the sky's 64 it gives 160.
            auto half = [](int top, int below) {
                return static_cast<uint8_t>((top * 128 + below * 127 + 127) / 255);
            };
            return Color32{half(255, under.r), half(0, under.g), half(0, under.b), 255};
        });
        fill(30, 22, 46, 26, [](Color32) { return Color32{255, 255, 0, 255}; });
        return pixels;
    }
};

TEST_F(FrameTest, AHeadlessScreenshotMatchesTheReferenceAndRedrawsTheSameBytes) {
    BuildScene();
    host->Step(0.25f);
    const TestSupport::TempFolder folder("quabb-frame");
    const std::filesystem::path path = folder / "frame.png";
    ASSERT_TRUE(Engine::WritePng(host->Draw().ScreenBuffer(), path.string()));
    // With the variable set, the picture is copied out before any comparison, so it can be looked
    // at even when the checks below fail.
    if (const char* keep = std::getenv("QUABB_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);

    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Engine::DecodedImage image;
    std::string error;
    ASSERT_TRUE(Engine::DecodeImage(bytes, image, error)) << error;
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);

    const std::vector<Color32> reference = Reference();
    int differing = 0, worst = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Row y of the reference is row 31 - y of the file: the bottom row, y = 0, starts at
            // byte 31 * 48 * 4 = 5952.
            const uint8_t* p =
                &image.rgba[((kHeight - 1 - y) * kWidth + x) * 4]; // the file stores the top row first
            const Color32 want = reference[y * kWidth + x];
            // Alpha is left out of the comparison. A channel may be off by up to 2, which allows
            // for rounding in the blend, and the largest difference is kept for the failure
            // message.
            const int diff =
                std::max({std::abs(p[0] - want.r), std::abs(p[1] - want.g), std::abs(p[2] - want.b)});
            worst = std::max(worst, diff);
            if (diff > 2) ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "worst channel difference " << worst;

    // The same frame drawn again, and the same scene on a fresh host, give the same bytes.
    const std::vector<Color32> first = host->Draw().ScreenBuffer().Pixels32();
    host->Step(0.25f);
    EXPECT_EQ(host->Draw().ScreenBuffer().Pixels32(), first);
    // The old host is destroyed before the new one is made; a plain assignment would build the
    // second while the first still existed. The pixels in `first` are a copy of their own and
    // outlive it.
    host.reset();
    host = std::make_unique<Engine::Host>();
    BuildScene();
    host->Step(0.25f);
    EXPECT_EQ(host->Draw().ScreenBuffer().Pixels32(), first);
}

TEST_F(FrameTest, DrawersTellTheirObjectWhenTheyComeIntoAndLeaveTheView) {
    MakeCamera(16, 16);
    // The view is 16 units wide and the sprite starts at x = 40, so the first frame has to find it
    // outside.
    Engine::SpriteDrawer* sprite = Rectangle(Solid({255, 255, 255, 255}), 40.0f, 0.0f, 4.0f, 4.0f);
    AddRecorder(sprite->Owner(), "sprite");
    host->Step(0.25f);
    EXPECT_FALSE(sprite->IsVisible());
    Take();
    sprite->GetTransform().SetPosition({4.0f, 4.0f, 0.0f});
    host->Step(0.25f);
    EXPECT_TRUE(sprite->IsVisible());
    auto seen = Take();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "sprite:Visible"), seen.end());
    // The sprite now leaves on the other side: 4 units wide at x = -40, it ends well left of the
    // view.
    sprite->GetTransform().SetPosition({-40.0f, 4.0f, 0.0f});
    host->Step(0.25f);
    seen = Take();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "sprite:Invisible"), seen.end());
}

TEST_F(FrameTest, UndrawnFramesKeepTheLastPictureAndTheDrawersVisibility) {
    MakeCamera(16, 16, {0.0f, 0.0f, 1.0f, 1.0f});
    Engine::SpriteDrawer* sprite = Rectangle(Solid({255, 0, 0, 255}), 4.0f, 4.0f, 4.0f, 4.0f);
    AddRecorder(sprite->Owner(), "sprite");
    host->Step(0.25f);
    // The sprite has to be in the picture first, or the check after the undrawn frame could not
    // tell a kept picture from one that never showed it.
    ASSERT_EQ(ScreenPixel(5, 5), (Color32{255, 0, 0, 255}));
    const int drawn = host->Draw().FramesDrawn();
    Take();

    host->Draw().SetDrawsFrames(false);
    // The sprite moves out of view while drawing is off. The step still runs, but the picture, the
    // visibility flag and the message all wait for a drawn frame.
    sprite->GetTransform().SetPosition({-40.0f, 4.0f, 0.0f});
    host->Step(0.25f);
    EXPECT_EQ(host->Draw().FramesDrawn(), drawn);
    EXPECT_EQ(ScreenPixel(5, 5), (Color32{255, 0, 0, 255})) << "the last drawn picture stays";
    EXPECT_TRUE(sprite->IsVisible());
    const auto unseen = Take();
    EXPECT_EQ(std::find(unseen.begin(), unseen.end(), "sprite:Invisible"), unseen.end());

    host->Draw().SetDrawsFrames(true);
    host->Step(0.25f);
    // Only one frame is added: the undrawn step is not made up for. This frame brings the blue
    // background to the sprite's old place and sends the message held back until now.
    EXPECT_EQ(host->Draw().FramesDrawn(), drawn + 1);
    EXPECT_EQ(ScreenPixel(5, 5), (Color32{0, 0, 255, 255}));
    const auto seen = Take();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "sprite:Invisible"), seen.end());
}

TEST_F(FrameTest, OverlaysDrawOverTheCamerasInTheirOrder) {
    MakeCamera(4, 4);
    std::vector<int> order;
    host->Draw().AddOverlay(10, [&order](Engine::RenderTarget&) { order.push_back(10); });
    // The number returned is what removes the overlay again. If it still ran, its 99 would turn up
    // in the recorded order.
    const int removed = host->Draw().AddOverlay(0, [&order](Engine::RenderTarget&) { order.push_back(99); });
    host->Draw().AddOverlay(-5, [&order, this](Engine::RenderTarget& screen) {
        order.push_back(-5);
        Engine::DrawGeometry quad;
        const Engine::Vector3 corners[4] = {{1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}};
        const Engine::Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        quad.AddQuad(corners, uvs, {0, 255, 0, 255});
        // The quad covers columns 1 and 2, but the clip ends at column 2, so only column 1 is
        // painted. Pixel (2, 1) lies inside the quad and still stays black.
        const Engine::PixelRect clip{0, 0, 2, 4};
        host->Draw().DrawPixels(screen, quad, nullptr, 0, &clip);
    });
    host->Draw().RemoveOverlay(removed);
    host->Step(0.25f);
    EXPECT_EQ(order, (std::vector<int>{-5, 10}));
    EXPECT_EQ(ScreenPixel(1, 1), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(ScreenPixel(2, 1), kBlack) << "cut by the overlay's rectangle";
}

TEST_F(FrameTest, ResourcesGoWithDestroyAndTemporariesAreReused) {
    Engine::Texture* texture = Solid({1, 1, 1, 1});
    Engine::Ref<Engine::Texture> handle = texture;
    const std::size_t before = host->Draw().AssetCount();
    // Destroying only marks the texture. The handle holds until the next step ends the frame, and
    // then reads as empty instead of pointing at freed memory.
    Engine::Destroy(texture);
    EXPECT_TRUE(handle) << "destroyed at the end of the frame";
    host->Step(0.25f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(host->Draw().AssetCount(), before - 1);

    Engine::RenderTarget* a = Engine::RenderTarget::TakeTemporary(8, 8);
    Engine::RenderTarget* b = Engine::RenderTarget::TakeTemporary(8, 8);
    EXPECT_NE(a, b) << "one in use is not handed out twice";
    Engine::RenderTarget::ReturnTemporary(a);
    EXPECT_EQ(Engine::RenderTarget::TakeTemporary(8, 8), a);
    EXPECT_NE(Engine::RenderTarget::TakeTemporary(4, 8), a) << "another size is another target";
    // The three are the 8 x 8 target that was returned and taken again, the second 8 x 8 one, and
    // the 4 x 8 one. Lending a target again adds nothing to the count.
    EXPECT_EQ(host->Draw().TemporaryCount(), 3u);
}

// A scene change may need two large targets at once for a frame (a repacked atlas beside the
// old one): the spare goes once no one has taken it for a few frames, not at the next return.
TEST_F(FrameTest, AReturnedTemporaryIsLentAgainUntilItIdlesThenFreed) {
    constexpr int kIdle = Engine::Drawing::kTemporaryIdleFrames;
    Engine::Ref<Engine::RenderTarget> spare = Engine::RenderTarget::TakeTemporary(8, 8);
    Engine::Ref<Engine::RenderTarget> held = Engine::RenderTarget::TakeTemporary(16, 16);
    Engine::RenderTarget::ReturnTemporary(spare.Get());
    // This runs kIdle - 1 frames, one short of the limit, so the spare must still be there.
    for (int frame = 1; frame < kIdle; ++frame)
        host->Step(0.25f);
    ASSERT_TRUE(spare) << "kept while it may be taken again soon";
    EXPECT_EQ(Engine::RenderTarget::TakeTemporary(8, 8), spare.Get());
    Engine::RenderTarget::ReturnTemporary(spare.Get());
    // Taking it again started its idle time over.
    for (int frame = 1; frame < kIdle; ++frame)
        host->Step(0.25f);
    EXPECT_TRUE(spare);
    // This is the kIdle-th frame since the last return. Had the idle time not begun again, the
    // spare would have gone in the loop above.
    host->Step(0.25f);
    EXPECT_FALSE(spare) << "freed after idling";
    EXPECT_TRUE(held) << "one in use stays, however long";
    EXPECT_EQ(host->Draw().TemporaryCount(), 1u);
    // The count of assets shows that the target is new. Its address would prove nothing, since new
    // memory may lie where the freed target was.
    const std::size_t assets = host->Draw().AssetCount();
    Engine::RenderTarget* fresh = Engine::RenderTarget::TakeTemporary(8, 8);
    EXPECT_EQ(fresh->Width(), 8);
    EXPECT_EQ(host->Draw().AssetCount(), assets + 1) << "a new target in place of the freed one";
}

TEST_F(FrameTest, AWarmFrameOfSpritesAllocatesNothing) {
    MakeCamera(64, 64);
    Engine::Texture* texture = Solid({200, 100, 50, 255});
    for (int i = 0; i < 20; ++i)
        Rectangle(texture, static_cast<float>(i * 3), static_cast<float>(i * 2), 8.0f, 8.0f);
    // Two frames run before counting starts, so that memory taken on first use is already there.
    // Anything a frame allocates each time still shows in the third.
    host->Step(0.25f);
    host->Step(0.25f);
    TestSupport::AllocationScope scope;
    host->Step(0.25f);
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(FrameTest, UndecodableImageBytesAreRefusedAndTheTextureKept) {
    Engine::Texture* texture = Solid({5, 5, 5, 5}, 3, 2);
    const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_FALSE(texture->LoadImage(junk));
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_TRUE(Engine::Log::Contains("LoadImage", Engine::LogLevel::Error));
    // A picture written and read back keeps its pixels and its bottom-up rows.
    texture->SetPixel32(0, 0, {10, 20, 30, 255});
    // One corner texel differs from all the others, so turned rows would put it at (0, 1) and fail
    // the comparison. The others have an alpha of 5, so a lost alpha shows too.
    const std::vector<uint8_t> png = Engine::EncodePng(*texture);
    Engine::Texture* copy = Engine::Texture::Create(1, 1);
    ASSERT_TRUE(copy->LoadImage(png));
    EXPECT_EQ(copy->Pixels32(), texture->Pixels32());
}

TEST_F(FrameTest, DecodedTexelsAreTakenByATextureWithoutACopy) {
    Engine::Texture* texture = Solid({5, 5, 5, 5}, 3, 2);
    Engine::DecodedTexels decoded{2, 2, {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {10, 11, 12, 255}}};
    // The address is noted before the move, because `decoded` gives up its texels to the texture.
    const Engine::Color32* texels = decoded.texels.data();
    ASSERT_TRUE(texture->TakeTexels(std::move(decoded)));
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->Data(), texels) << "the same memory";
    EXPECT_EQ(texture->GetPixel32(1, 1), Engine::Color32(10, 11, 12, 255));
    // The old texels had an alpha of 5 and the new ones have 255, so an answer kept from before
    // would be wrong.
    EXPECT_TRUE(texture->Opaque()) << "worked out again for the new texels";
    // A size that does not match the texels, or no texels at all, leaves the texture as it was.
    Engine::DecodedTexels wrong[] = {{3, 2, std::vector<Engine::Color32>(4)}, {0, 0, {}}};
    // The first claims 3 * 2 = 6 texels and brings 4. The second agrees with itself, 0 * 0 = 0,
    // and is refused for being empty.
    for (Engine::DecodedTexels& bad : wrong) {
        EXPECT_FALSE(texture->TakeTexels(std::move(bad)));
        EXPECT_EQ(texture->Width(), 2);
        EXPECT_EQ(texture->Data(), texels);
    }
}

} // namespace
