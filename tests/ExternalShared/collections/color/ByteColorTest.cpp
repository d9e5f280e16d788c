/*
 * Checks colour conversions against tables of worked values: ByteColor to hue, saturation and
 * brightness, HSL back to bytes, and a gradient over colour stops. Hue is a fraction of a full
 * turn, from 0 to 1, throughout. The two scales for the third component differ: ByteColor's
 * brightness is its largest channel, so pure red has 1, while HSL::Color gives pure red at 0.5 and
 * white at 1.
 */
#include "ExternalShared/collections/color/ByteColor.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/collections/color/ColorHelper.h"
#include "ExternalShared/collections/color/HSL.h"

#include <gtest/gtest.h>

#include <vector>

using Tesquil::GFX::Conversion::HSL;

TEST(ByteColorTest, HueSaturationBrightnessTable) {
    struct Case {
        const char* name;
        int r, g, b;
        float h, s, l;
    };
    // Brightness is the largest channel over 255. Hue starts from that channel's sector: for dark
    // teal, blue's 240 degrees plus (0 - 64) / 128 * 60 gives 210.
    const Case cases[] = {
        {"red", 255, 0, 0, 0.0f, 1.0f, 1.0f},
        {"green", 0, 255, 0, 1.0f / 3.0f, 1.0f, 1.0f},
        {"blue", 0, 0, 255, 2.0f / 3.0f, 1.0f, 1.0f},
        {"yellow", 255, 255, 0, 60.0f / 360.0f, 1.0f, 1.0f},
        {"magenta", 255, 0, 255, 300.0f / 360.0f, 1.0f, 1.0f},
        {"rose", 255, 0, 128, (360.0f - 128.0f / 255.0f * 60.0f) / 360.0f, 1.0f, 1.0f}, // g < b wraps up
        {"black", 0, 0, 0, 0.0f, 0.0f, 0.0f},
        {"white", 255, 255, 255, 0.0f, 0.0f, 1.0f},
        {"grey", 128, 128, 128, 0.0f, 0.0f, 128.0f / 255.0f},
        {"dark teal", 0, 64, 128, 210.0f / 360.0f, 1.0f, 128.0f / 255.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteColor color = ByteColor::FromArgb(c.r, c.g, c.b);
        EXPECT_EQ(color.A, 255);
        EXPECT_NEAR(color.GetHue(), c.h, 1e-5f);
        EXPECT_NEAR(color.GetSaturation(), c.s, 1e-6f);
        EXPECT_NEAR(color.GetBrightness(), c.l, 1e-6f);
    }
}

TEST(ByteColorTest, ChannelEditsKeepStaleHueUntilRecalculated) {
    ByteColor color = ByteColor::FromArgb(255, 0, 0);
    // Turns red into blue by writing the channels directly. The hue was stored earlier and still
    // says red, so code that edits channels must call RecalculateHSL before it reads the hue.
    color.R = 0;
    color.B = 255;
    EXPECT_EQ(color.GetHue(), 0.0f);
    color.RecalculateHSL();
    EXPECT_NEAR(color.GetHue(), 2.0f / 3.0f, 1e-5f);
}

TEST(ByteColorTest, ConvertsToFloatColourIncludingAlpha) {
    // Alpha is the first of the four arguments; 128 / 255 is about 0.502.
    const Engine::Color c = ByteColor(128, 255, 0, 0);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_NEAR(c.a, 0.502f, 1e-3f);
}

TEST(HSLTest, ConstructorClampsEachComponent) {
    const HSL hsl(1.5, -0.25, 0.5);
    EXPECT_EQ(hsl.H(), 1.0);
    EXPECT_EQ(hsl.S(), 0.0);
    EXPECT_EQ(hsl.L(), 0.5);
}

TEST(HSLTest, ToColourTable) {
    struct Case {
        const char* name;
        double h, s, l;
        int r, g, b;
    };
    // Channels are cut, not rounded: 0.5 * 255 = 127.5 becomes 127. In the last row the larger
    // channels are 0.25 * 1.5 = 0.375, or 95.6, kept as 95; the smaller is 0.5 - 0.375 = 0.125, or
    // 31.9, kept as 31.
    const Case cases[] = {
        {"red", 0.0, 1.0, 0.5, 255, 0, 0},
        {"green", 1.0 / 3.0, 1.0, 0.5, 0, 255, 0},
        {"blue", 2.0 / 3.0, 1.0, 0.5, 0, 0, 255},
        {"hue one is red", 1.0, 1.0, 0.5, 255, 0, 0},
        {"grey truncates", 0.3, 0.0, 0.5, 127, 127, 127},
        {"white", 0.0, 0.0, 1.0, 255, 255, 255},
        {"light red", 0.0, 1.0, 0.75, 255, 127, 127},
        {"dark desaturated", 0.5, 0.5, 0.25, 31, 95, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteColor color = HSL(c.h, c.s, c.l).Color();
        EXPECT_EQ(color.A, 255);
        EXPECT_EQ(color.R, c.r);
        EXPECT_EQ(color.G, c.g);
        EXPECT_EQ(color.B, c.b);
    }
}

TEST(HSLTest, FromByteColourKeepsHueAsFractionOfTurn) {
    const HSL green(ByteColor::FromArgb(0, 255, 0));
    EXPECT_NEAR(green.H(), 1.0 / 3.0, 1e-6);
    EXPECT_EQ(green.S(), 1.0);
    // L is taken from the brightness, so it is 1 here and not the 0.5 that the table above uses
    // for pure green.
    EXPECT_EQ(green.L(), 1.0);
    const HSL blue(ByteColor::FromArgb(0, 0, 255));
    EXPECT_NEAR(blue.H(), 2.0 / 3.0, 1e-6);
}

TEST(HSLTest, ByteChannelsDefaultsSettersAndBrightness) {
    const HSL none;
    EXPECT_EQ(none.H(), 0.0);
    EXPECT_EQ(none.L(), 0.0);
    // The uint8_t arguments pick the constructor from channels; the one from doubles would clamp
    // 255 to an L of 1.
    const HSL blue(std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
    EXPECT_NEAR(blue.H(), 2.0 / 3.0, 1e-6);

    HSL red(0.0, 1.0, 0.5);
    red.S(1.5);
    red.L(-0.25);
    EXPECT_EQ(red.S(), 1.0) << "setters keep 0..1";
    EXPECT_EQ(red.L(), 0.0);
    red.L(0.5);
    const HSL lighter = red.Brightness(1.5);
    EXPECT_EQ(red.L(), 0.75) << "the object itself changes";
    EXPECT_EQ(lighter.L(), 0.75);
    EXPECT_EQ(lighter.H(), red.H());
    // Works on the 0.75 left by the call above: 0.75 * 4 = 3 is clamped to 1, which is white.
    const ByteColor white = red.BrightnessC(4.0);
    EXPECT_EQ(red.L(), 1.0) << "luminance is kept at most 1";
    EXPECT_EQ(white.R, 255);
    EXPECT_EQ(white.G, 255);
    EXPECT_EQ(HSL::SetHelper(-3.0), 0.0);
    EXPECT_EQ(HSL::SetHelper(0.25), 0.25);
}

TEST(ColorHelperTest, GradientOverEvenlySpacedStops) {
    const std::vector<Engine::Color> redGreen{Engine::Color::Red(), Engine::Color::Green()};
    const Engine::Color mid = Vexo::Helpers::ColorHelper::Lerp(redGreen, 0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.g, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.0f);
    EXPECT_FLOAT_EQ(mid.a, 1.0f);

    const std::vector<Engine::Color> three{Engine::Color(0, 0, 0, 0), Engine::Color(1, 1, 1, 1),
                                           Engine::Color(0, 0.5f, 1, 0)};
    // Position 1 is the last stop itself and must not look for a stop beyond it; positions outside
    // 0..1 give the nearest end.
    EXPECT_TRUE(Vexo::Helpers::ColorHelper::Lerp(three, 1.0f) == three[2]);
    EXPECT_TRUE(Vexo::Helpers::ColorHelper::Lerp(three, 9.0f) == three[2]);
    EXPECT_TRUE(Vexo::Helpers::ColorHelper::Lerp(three, -1.0f) == three[0]);
    EXPECT_TRUE(Vexo::Helpers::ColorHelper::Lerp(three, 0.5f) == three[1]);
    // Three stops sit at 0, 0.5 and 1, so 0.75 is halfway between the last two: green (1 + 0.5) /
    // 2 = 0.75, alpha (1 + 0) / 2 = 0.5.
    const Engine::Color q = Vexo::Helpers::ColorHelper::Lerp(three, 0.75f);
    EXPECT_FLOAT_EQ(q.g, 0.75f);
    EXPECT_FLOAT_EQ(q.a, 0.5f);
}

TEST(ColorHelperTest, SingleStopIsAnIndexError) {
    const std::vector<Engine::Color> one{Engine::Color::Red()};
    // With one stop there is no second one to blend with, and Lerp fails instead of returning the
    // stop.
    EXPECT_THROW(Vexo::Helpers::ColorHelper::Lerp(one, 0.5f), Vexo::IndexOutOfRangeError);
}
