// `quabb --headless --until-menu` steps the logo's frames undrawn: the first picture it draws is
// the main menu's, and that is the one its screenshot keeps.

#include "Engine/render/ImageCodec.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(UntilMenuTest, TheFirstDrawnFrameIsTheMainMenusWholePicture) {
    TestSupport::TempFolder folder("quabb-until-menu");
    const std::string log = folder / "menu.log";
    const std::string picture = folder / "menu.png";
    TestSupport::ChildProcess game(
        {TestSupport::GameProgram(), "--headless", "--until-menu", "--screenshot", picture},
        {"XDG_DATA_HOME=" + folder.Path()}, log);
    ASSERT_TRUE(game.Started());
    ASSERT_EQ(game.Wait(), 0) << TestFiles::Read(log);
    EXPECT_NE(TestFiles::Read(log).find("main menu drawn at frame"), std::string::npos)
        << TestFiles::Read(log);

    const std::string bytes = TestFiles::Read(picture);
    Engine::DecodedImage image;
    std::string error;
    ASSERT_TRUE(Engine::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                    image, error))
        << error;
    // The logo stands on a purple ground; the menu has its sky above and its green hills below.
    auto average = [&image](int top, int bottom) {
        long sum[3] = {0, 0, 0}, count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width; ++x, ++count)
                for (int c = 0; c < 3; ++c)
                    sum[c] += image.rgba[static_cast<std::size_t>(y * image.width + x) * 4 +
                                         static_cast<std::size_t>(c)];
        return std::array<long, 3>{sum[0] / count, sum[1] / count, sum[2] / count};
    };
    ASSERT_EQ(image.width, 1366);
    ASSERT_EQ(image.height, 768);
    const auto sky = average(0, 200);
    const auto hills = average(700, 768);
    EXPECT_GT(sky[2], sky[0] + 60) << "blue over red in the sky";
    EXPECT_GT(hills[1], hills[0] + 30) << "green over red on the hills";
    EXPECT_GT(hills[1], hills[2] + 30) << "green over blue on the hills";
}

} // namespace
