/*
 * Checks the palette generators by feeding them scripted random numbers and comparing the colours
 * with values worked out by hand. The fixture installs source_ before each test, Doubles and Coin
 * queue raw 32-bit values, and the generator under test takes them in the order of its draws. A
 * script is therefore tied to that order and has to change with it; where a test ends with
 * Pending() at 0, it also proves that no queued draw was left over. Tests that pass nullptr to
 * SetSourceForTests use the real generator and check just counts, ranges or tolerances.
 */
#include "ExternalShared/collections/color/ProceduralPalette.h"
#include "Engine/core/Random.h"
#include "Engine/loop/Host.h"
#include "ExternalShared/collections/Errors.h"
#include "ExternalShared/collections/color/HSL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using Palette = ProceduralPalette::ProceduralPalette;
using Tesquil::GFX::Conversion::HSL;

namespace {

::testing::AssertionResult SameRgb(const ByteColor& actual, const ByteColor& expected) {
    // The actual colour must be opaque; the alpha of the expected one is not looked at.
    if (actual.A == 255 && actual.R == expected.R && actual.G == expected.G && actual.B == expected.B) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << actual.A << "; " << actual.R << ", " << actual.G << ", " << actual.B
           << ") expected (" << expected.R << ", " << expected.G << ", " << expected.B << ")";
}

// Expected colours pass through HSL::Color, so the fixture's tests check how a generator reaches
// its hue, saturation and luminance, not the conversion to bytes.
ByteColor Hsl(double h, double s, double l) { return HSL(h, s, l).Color(); }

// Scripts the palette generator: each pushed fraction u comes back from NextDouble as u
// (exact for multiples of 2^-32).
class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override { Palette::SetSourceForTests(&source_); }

    void Doubles(std::initializer_list<double> values) {
        // Fractions must lie in 0 up to but not including 1: 0.25 becomes 0x40000000, while 1.0
        // would be 2^32, which does not fit in 32 bits.
        for (double u : values)
            source_.Push(static_cast<std::uint32_t>(u * 4294967296.0));
    }
    // A coin of SeededRandom::Next(2).
    void Coin(int side) { source_.Push(side == 1 ? 0x80000000u : 0u); }

    // Declared before host_ and so destroyed after it, since members go in reverse order. Swapping
    // the two would leave the generator with a pointer to a dead source.
    Engine::ScriptedRandomSource source_;
    // The generator (and the source it points to) goes with the host.
    Engine::Host host_;
};

} // namespace

TEST(PaletteConversionTest, ByteConversionsTruncateAndSaturate) {
    struct Case {
        double value;
        int expected;
    };
    // The factor is 256, not 255: 0.5 gives 128, 1/256 gives 1, and 0.999 gives 255.7, cut to 255.
    // Then 1.0 reaches 256 and is capped at 255, as is 1e300; a NaN must become 0.
    const Case cases[] = {
        {1.0, 255}, {0.5, 128},      {0.999, 255}, {-0.1, 0},
        {0.0, 0},   {0.00390625, 1}, {1e300, 255}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Palette::FloatToByte(c.value), c.expected) << c.value;

    EXPECT_EQ(Palette::SaturateByte(256), 255);
    EXPECT_EQ(Palette::SaturateByte(255), 255);
    EXPECT_EQ(Palette::SaturateByte(-1), 0);
    EXPECT_EQ(Palette::SaturateByte(17), 17);
    EXPECT_EQ(Palette::SaturateToByte(17.9f), 17);
    EXPECT_EQ(Palette::SaturateToByte(-0.9f), 0);
    EXPECT_EQ(Palette::SaturateToByte(1e20f), 255);
    // The way back divides by 256 too: 128 is exactly 0.5.
    EXPECT_FLOAT_EQ(Palette::ByteToFloat(128), 0.5f);
}

TEST(PaletteConversionTest, LoopedGradientBlendsLastStopIntoFirst) {
    const std::vector<ByteColor> stops{ByteColor::FromArgb(0, 0, 0), ByteColor::FromArgb(200, 100, 50)};
    // The gradient is a loop, so two stops make two segments of 0.5 each: 0 to 0.5 runs from the
    // first stop to the second and the rest runs back. Position 0.75 is halfway back.
    EXPECT_TRUE(SameRgb(Palette::SampleLinearGradient(stops, 0.75), ByteColor::FromArgb(100, 50, 25)));
    EXPECT_TRUE(SameRgb(Palette::SampleLinearGradient(stops, 0.0), stops[0]));
    EXPECT_TRUE(SameRgb(Palette::SampleLinearGradient(stops, 0.25), ByteColor::FromArgb(100, 50, 25)));
    EXPECT_TRUE(SameRgb(Palette::SampleLinearGradient(stops, 0.5), stops[1]));

    // 1.0 * 2 points at stop 2, which does not exist, so positions must stay below 1; the loop
    // does not wrap them.
    EXPECT_THROW(Palette::SampleLinearGradient(stops, 1.0), Vexo::IndexOutOfRangeError);
    EXPECT_THROW(Palette::SampleLinearGradient({}, 0.5), Vexo::IndexOutOfRangeError);
}

TEST_F(PaletteTest, EveryGeneratorGivesAnEmptyListForNoColours) {
    const ByteColor c = ByteColor::FromArgb(10, 20, 30);
    const std::vector<ByteColor> gradient{c, c};
    // Each lambda fixes everything but the count, so one loop can try 0 and a negative count on
    // them all. One captures gradient by reference, so gradient has to outlive the list.
    const std::vector<std::function<std::vector<ByteColor>(int)>> generators{
        [](int n) { return Palette::GenerateColors_Uniform(n); },
        [](int n) { return Palette::GenerateColors_Harmony(n, 10, 20, 30, 40, 50, 1, 0.5f); },
        [](int n) { return Palette::GenerateColors_Harmony2(n, 10, 20, 30, 40, 50, 1, 0.1f, 0.5f, 0.1f); },
        [c](int n) { return Palette::GenerateColors_RandomWalk(n, c, 0.1f, 0.2f); },
        [c](int n) { return Palette::GenerateColors_RandomMix(n, c, c, c, 0.5f, true); },
        [c](int n) { return Palette::GenerateColors_RandomAdd(n, c, c, c, 0.5f); },
        [c](int n) { return Palette::GenerateColors_Offset(n, c, 0.1f); },
        [](int n) { return Palette::GenerateColors_Hue(n, 1, 0.5f); },
        [](int n) { return Palette::GenerateColors_Saturation(n, 0.3f, 0.5f); },
        [](int n) { return Palette::GenerateColors_Luminance(n, 0.3f, 1); },
        [](int n) { return Palette::GenerateColors_SaturationLuminance(n, 0.3f); },
        [](int n) { return Palette::GenerateColors_GoldenRatioRainbow(n, 1, 0.5f); },
        [&gradient](int n) { return Palette::GenerateColors_GoldenRatioGradient(n, gradient, 1, 0.5f); },
        [](int n) { return Palette::GenerateColors_HueRange(n, 0.9f, 0.1f, 1, 0.5f); },
        [](int n) { return Palette::GenerateColors_JitteredRainbow(n, 0, 1, 1, 0.5f, true); },
    };
    for (std::size_t i = 0; i < generators.size(); ++i) {
        EXPECT_TRUE(generators[i](0).empty()) << "generator " << i;
        EXPECT_TRUE(generators[i](-3).empty()) << "generator " << i;
    }
}

TEST_F(PaletteTest, CountsMatchWithTheRealGenerator) {
    // With real random numbers the colours are unknown, so the number of colours is what can be
    // checked.
    Palette::SetSourceForTests(nullptr);
    EXPECT_EQ(Palette::GenerateColors_Uniform(7).size(), 7u);
    EXPECT_EQ(Palette::GenerateColors_JitteredRainbow(5, 0.2f, 0.8f, 1, 0.5f, false).size(), 5u);
    const ByteColor c = ByteColor::FromArgb(10, 20, 30);
    EXPECT_EQ(Palette::GenerateColors_RandomWalk(4, c, 0.0f, 0.1f).size(), 4u);
}

TEST_F(PaletteTest, UniformDrawsRedGreenBlueInOrder) {
    // Times 256 these are 64, 128 and 192, three different values, so a swapped draw order would
    // show.
    Doubles({0.25, 0.5, 0.75});
    const std::vector<ByteColor> colors = Palette::GenerateColors_Uniform(1);
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_TRUE(SameRgb(colors[0], ByteColor::FromArgb(64, 128, 192)));
}

TEST_F(PaletteTest, SingleComponentGeneratorsFeedTheDrawIntoTheirComponent) {
    struct Case {
        const char* name;
        std::function<std::vector<ByteColor>()> generate;
        ByteColor expected;
    };
    // The two arguments after the count are the components that are not drawn, in the order hue,
    // saturation, luminance; the draw of 0.25 fills the gap.
    const Case cases[] = {
        {"hue", [] { return Palette::GenerateColors_Hue(1, 1.0f, 0.5f); }, Hsl(0.25, 1.0, 0.5)},
        {"saturation", [] { return Palette::GenerateColors_Saturation(1, 0.5f, 0.5f); }, Hsl(0.5, 0.25, 0.5)},
        {"luminance", [] { return Palette::GenerateColors_Luminance(1, 0.5f, 1.0f); }, Hsl(0.5, 1.0, 0.25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doubles({0.25});
        const std::vector<ByteColor> colors = c.generate();
        ASSERT_EQ(colors.size(), 1u);
        EXPECT_TRUE(SameRgb(colors[0], c.expected));
    }
    // Saturation is drawn before luminance.
    Doubles({0.25, 0.75});
    EXPECT_TRUE(SameRgb(Palette::GenerateColors_SaturationLuminance(1, 0.5f)[0], Hsl(0.5, 0.25, 0.75)));
    EXPECT_EQ(source_.Pending(), 0u);
}

TEST_F(PaletteTest, HarmonyPlacesHuesInThreeSectorsAroundTheReference) {
    // Sectors of 30 degrees: [0, 30], then +60 for the second, +120 for the third.
    Doubles({0.5, 0.25, 0.5, 0.75});
    // The first draw sets the reference, 0.5 * 360 = 180 degrees. Each later draw spans the 90
    // degrees of the three sectors together: 0.25 gives 22.5, in the first sector; 0.5 gives 45,
    // in the second; 0.75 gives 67.5, in the third, so 180 + 67.5 + 120 = 367.5.
    const std::vector<ByteColor> colors = Palette::GenerateColors_Harmony(3, 60, 120, 30, 30, 30, 1.0f, 0.5f);
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_TRUE(SameRgb(colors[0], Hsl((180.0 + 22.5) / 360.0, 1.0, 0.5)));
    EXPECT_TRUE(SameRgb(colors[1], Hsl((180.0 + 45.0 + 60.0) / 360.0, 1.0, 0.5)));
    EXPECT_TRUE(SameRgb(colors[2], Hsl(7.5 / 360.0, 1.0, 0.5))); // 367.5 degrees wraps round
}

TEST_F(PaletteTest, HarmonyWrapsNegativeHuesToTheTopOfTheCircle) {
    // The second sector moved 60 degrees back from a reference of 0 lands at -45 degrees.
    Doubles({0.0, 0.75});
    // The sectors span 10 + 10 + 0 = 20 degrees, so 0.75 gives 15, in the second sector, and 15 -
    // 60 = -45.
    const std::vector<ByteColor> colors = Palette::GenerateColors_Harmony(1, -60, 0, 10, 10, 0, 1.0f, 0.5f);
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_TRUE(SameRgb(colors[0], Hsl(315.0 / 360.0, 1.0, 0.5)));
    // Red is what a negative hue would give without the wrap, because HSL clamps it to 0.
    EXPECT_FALSE(SameRgb(colors[0], ByteColor::FromArgb(255, 0, 0)));
}

TEST_F(PaletteTest, HarmonyDrawsItsReferenceEvenForNoColours) {
    Doubles({0.5});
    EXPECT_TRUE(Palette::GenerateColors_Harmony(0, 0, 0, 10, 10, 10, 1, 0.5f).empty());
    // The reference is drawn before the count matters. An early return ahead of that draw would
    // shift the numbers that later calls get.
    EXPECT_EQ(source_.Pending(), 0u);
}

TEST_F(PaletteTest, Harmony2VariesSaturationAndLuminanceAroundTheirCentres) {
    // In order: reference, hue, saturation, luminance. The last two move their centre by (u - 0.5)
    // times the range: 0.5 + 0.25 * 0.4 = 0.6 and 0.5 - 0.25 * 0.4 = 0.4.
    Doubles({0.0, 0.0, 0.75, 0.25});
    const std::vector<ByteColor> colors =
        Palette::GenerateColors_Harmony2(1, 0, 0, 90, 0, 0, 0.5f, 0.4f, 0.5f, 0.4f);
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_TRUE(SameRgb(colors[0], Hsl(0.0, 0.6, 0.4)));
}

TEST_F(PaletteTest, RandomWalkStepsEachChannelUpOrDownFromThePrevious) {
    const ByteColor start = ByteColor::FromArgb(128, 128, 128);
    // For each colour the three coins for red, green and blue come first and the three step sizes
    // after them, so the script must queue them in that order.
    Coin(1); // red goes down
    Coin(0);
    Coin(0);
    Doubles({0.5, 0.5, 0.5});
    Coin(0); // second step: red back up, green and blue up again
    Coin(0);
    Coin(0);
    Doubles({0.5, 0.5, 0.5});
    // The step is 0.25 of 256, or 64. Red goes from 128 to 64 and back to 128; green and blue go
    // to 192 and then 256. The second colour starts from the first one, not from start.
    const std::vector<ByteColor> colors = Palette::GenerateColors_RandomWalk(2, start, 0.25f, 0.25f);
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_TRUE(SameRgb(colors[0], ByteColor::FromArgb(64, 192, 192)));
    EXPECT_TRUE(SameRgb(colors[1], ByteColor::FromArgb(128, 255, 255))); // 256 saturates
    EXPECT_EQ(source_.Pending(), 0u);
}

TEST_F(PaletteTest, PaintFlagSelectsTheSubtractiveMix) {
    // Weights 0.5, 0.25, 0.25: the plain mix truncates 0.5 down to 0, the paint mix keeps 1.
    const ByteColor one = ByteColor::FromArgb(1, 1, 1);
    const ByteColor black = ByteColor::FromArgb(0, 0, 0);
    // The first draw picks the colour whose weight is damped, the other three are the weights. A
    // damping factor of 1 changes nothing here.
    Doubles({0.0, 0.5, 0.25, 0.25});
    EXPECT_TRUE(SameRgb(Palette::GenerateColors_RandomMix(1, one, black, black, 1.0f, false)[0], black));
    Doubles({0.0, 0.5, 0.25, 0.25});
    // The paint mix works on what each colour lacks to 255: 0.5 * 254 + 0.5 * 255 = 254.5, cut to
    // 254, leaves 1.
    EXPECT_TRUE(SameRgb(Palette::GenerateColors_RandomMix(1, one, black, black, 1.0f, true)[0], one));
}

TEST_F(PaletteTest, MixesOfEqualColoursGiveThatColour) {
    Palette::SetSourceForTests(nullptr);
    const ByteColor colour = ByteColor::FromArgb(200, 100, 50);
    for (int i = 0; i < 50; ++i) {
        for (const ByteColor mixed : {Palette::RandomMix(colour, colour, colour, 0.3f),
                                      Palette::RandomMixPaint(colour, colour, colour, 0.3f)}) {
            // The weights add up to 1 whatever is drawn, so the colour must survive; the tolerance
            // of 1 covers the cut to a whole byte.
            EXPECT_NEAR(mixed.R, colour.R, 1);
            EXPECT_NEAR(mixed.G, colour.G, 1);
            EXPECT_NEAR(mixed.B, colour.B, 1);
        }
    }
}

TEST_F(PaletteTest, MixWithAllWeightsZeroFallsBackToEqualThirds) {
    const ByteColor a = ByteColor::FromArgb(90, 90, 90);
    const ByteColor b = ByteColor::FromArgb(30, 30, 30);
    const ByteColor c = ByteColor::FromArgb(60, 60, 60);
    // The damped weight is the only non-zero draw and the damping is 0.
    Doubles({0.0, 0.5, 0.0, 0.0});
    // A weight sum of 0 cannot be scaled to 1, hence the thirds: (90 + 30 + 60) / 3 = 60. The
    // paint and HSL mixes below need the same fallback.
    const ByteColor mixed = Palette::RandomMix(a, b, c, 0.0f);
    EXPECT_NEAR(mixed.R, 60, 1);
    Doubles({0.0, 0.5, 0.0, 0.0});
    EXPECT_NEAR(Palette::RandomMixPaint(a, b, c, 0.0f).R, 60, 1);
    Doubles({0.0, 0.5, 0.0, 0.0});
    EXPECT_NEAR(Palette::RandomMixHSL(a, b, c, 0.0f).R, 60, 1);
}

TEST_F(PaletteTest, AdditiveMixBrightensAndClamps) {
    const ByteColor fifty = ByteColor::FromArgb(50, 0, 200);
    Doubles({0.0, 0.5, 0.5, 0.5});
    // Each weight is 0.5 / (3 * 0.5^20)^0.05 = 3^-0.05, about 0.9466.
    const ByteColor added = Palette::RandomAdd(fifty, fifty, fifty, 1.0f);
    // 3 * 50 * 0.9466 is just under 142 and is cut to 141; 3 * 200 * 0.9466 is about 568 and is
    // capped at 255.
    EXPECT_EQ(added.R, 141);
    EXPECT_EQ(added.G, 0);
    EXPECT_EQ(added.B, 255);
}

TEST_F(PaletteTest, AdditiveMixOfTinyWeightsStaysFinite) {
    // Only the damped weight is non-zero and so small that its 20th power underflows.
    const ByteColor black = ByteColor::FromArgb(0, 0, 0);
    const ByteColor colour = ByteColor::FromArgb(10, 20, 30);
    Doubles({1.0 / 256.0, 0.0}); // NextByte 1: the second colour's weight is damped
    source_.Push(1);             // 2^-32
    Doubles({0.0});
    // The one weight left, about 2.3e-40, must still scale to 1 and give the second colour
    // unchanged; dividing by an underflowed norm of 0 would not.
    EXPECT_TRUE(SameRgb(Palette::RandomAdd(black, colour, black, 1e-30f), colour));
    Doubles({0.0, 0.0, 0.0, 0.0});
    // With no weight at all the additive mix adds nothing and gives black, unlike the averaging
    // mixes, which fall back to thirds.
    EXPECT_TRUE(SameRgb(Palette::RandomAdd(colour, colour, colour, 0.0f), black));
}

TEST_F(PaletteTest, OffsetMovesEachChannelAroundTheBase) {
    const ByteColor base = ByteColor::FromArgb(128, 128, 128);
    // A draw u moves its channel by (2u - 1) * 0.25 * 256: 0.5 by 0, 0.0 by -64 and 0.75 by +32.
    Doubles({0.5, 0.0, 0.75});
    const std::vector<ByteColor> colors = Palette::GenerateColors_Offset(1, base, 0.25f);
    EXPECT_TRUE(SameRgb(colors[0], ByteColor::FromArgb(128, 64, 160)));
}

TEST_F(PaletteTest, GoldenRatioSequenceAdvancesByTheGoldenStep) {
    // One draw sets the starting hue for the whole palette. Later hues add 0.618034 and drop the
    // whole part: 1.118034 becomes 0.118034, then 0.736068.
    Doubles({0.5});
    const std::vector<ByteColor> colors = Palette::GenerateColors_GoldenRatioRainbow(3, 1.0f, 0.5f);
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_TRUE(SameRgb(colors[0], Hsl(0.5, 1.0, 0.5)));
    EXPECT_TRUE(SameRgb(colors[1], Hsl(0.118034, 1.0, 0.5)));
    EXPECT_TRUE(SameRgb(colors[2], Hsl(0.736068, 1.0, 0.5)));

    const std::vector<ByteColor> gradient{ByteColor::FromArgb(0, 0, 0), ByteColor::FromArgb(200, 200, 200)};
    Doubles({0.5});
    const std::vector<ByteColor> sampled =
        Palette::GenerateColors_GoldenRatioGradient(2, gradient, 0.0f, 0.0f);
    // Colours come straight from the gradient; the zeros passed for the last two arguments do not
    // darken them.
    EXPECT_TRUE(SameRgb(sampled[0], Palette::SampleLinearGradient(gradient, 0.5)));
    EXPECT_TRUE(SameRgb(sampled[1], Palette::SampleLinearGradient(gradient, 0.118034)));
}

TEST_F(PaletteTest, HueRangeGoesUpwardThroughOne) {
    Doubles({0.75, 0.25});
    const std::vector<ByteColor> scripted = Palette::GenerateColors_HueRange(2, 0.9f, 0.1f, 1.0f, 0.5f);
    // From 0.9 up through 1 to 0.1 is a width of 0.2, so the draws land at 0.9 + 0.15 = 1.05, or
    // 0.05, and at 0.95.
    const double width = static_cast<double>(0.1f) - 0.9f + 1.0;
    // The 1 is taken off by hand because HSL clamps a hue above 1 instead of wrapping it.
    EXPECT_TRUE(SameRgb(scripted[0], Hsl(0.9f + width * 0.75 - 1.0, 1.0, 0.5)));
    EXPECT_TRUE(SameRgb(scripted[1], Hsl(0.9f + width * 0.25, 1.0, 0.5)));

    Palette::SetSourceForTests(nullptr);
    for (const ByteColor& c : Palette::GenerateColors_HueRange(200, 0.9f, 0.1f, 1.0f, 0.5f)) {
        const float h = c.GetHue();
        // The margin of 0.005 allows for a hue read back from channels cut to bytes.
        EXPECT_TRUE(h >= 0.895f || h <= 0.105f) << h;
    }
}

TEST_F(PaletteTest, JitteredRainbowSpreadsHuesEvenly) {
    // Same shift for every colour without jitter: step 0.25, shift half a step.
    Doubles({0.5});
    const std::vector<ByteColor> even =
        Palette::GenerateColors_JitteredRainbow(2, 0.0f, 0.5f, 1.0f, 0.5f, false);
    ASSERT_EQ(even.size(), 2u);
    EXPECT_TRUE(SameRgb(even[0], Hsl(0.125, 1.0, 0.5)));
    EXPECT_TRUE(SameRgb(even[1], Hsl(0.375, 1.0, 0.5)));

    // With jitter each colour draws its own shift; the range wraps from 0.75 through 1.
    Doubles({0.5, 0.0, 0.5});
    // Three draws serve two colours: the first is the common shift, drawn but not used when jitter
    // is on. The range is 0.5 wide, so the step is 0.25, and the draws 0.0 and 0.5 shift the
    // colours by 0 and 0.125.
    const std::vector<ByteColor> jittered =
        Palette::GenerateColors_JitteredRainbow(2, 0.75f, 0.25f, 1.0f, 0.5f, true);
    EXPECT_TRUE(SameRgb(jittered[0], Hsl(0.75, 1.0, 0.5)));
    EXPECT_TRUE(SameRgb(jittered[1], Hsl(0.125, 1.0, 0.5))); // 0.75 + 0.25 + 0.125 wraps
    EXPECT_EQ(source_.Pending(), 0u);
}
