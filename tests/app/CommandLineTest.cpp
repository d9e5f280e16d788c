/*
 * Feeds hand-written argument lists to the command-line parser and checks the options it fills in,
 * or the reason it gives for refusing. Parse puts a program name in front of a list and passes it
 * on; ExpectRefused runs a table of bad lines through Parse and searches the error text for the
 * expected piece. Several tests parse repeatedly into one CommandLine, so they also check that
 * options from an earlier line do not linger.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool Parse(std::vector<const char*> args, Quabb::CommandLine& out, std::string& error) {
    // The list is a copy, so adding the program name leaves the caller's options alone; {"--map",
    // "3"} reaches the parser as three arguments.
    args.insert(args.begin(), "quabb");
    return Quabb::ParseCommandLine(static_cast<int>(args.size()), args.data(), out, error);
}

// A command line that must be refused, and a piece of the reason it must give.
struct Bad {
    std::vector<const char*> args;
    const char* reason;
};

void ExpectRefused(const std::vector<Bad>& bad) {
    for (const Bad& each : bad) {
        // Made anew for every entry, so that a reason left by the previous one cannot satisfy the
        // search below.
        Quabb::CommandLine line;
        std::string error;
        EXPECT_FALSE(Parse(each.args, line, error)) << each.reason;
        EXPECT_NE(error.find(each.reason), std::string::npos) << error;
    }
}

TEST(CommandLineTest, ScreenshotOptions) {
    Quabb::CommandLine line;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--frames", "30", "--screenshot", "out.png", "--screenshot-every", "10"},
                      line, error))
        << error;
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.frames, 30);
    EXPECT_EQ(line.screenshot, "out.png");
    EXPECT_EQ(line.screenshotEvery, 10);

    ExpectRefused({
        {{"--screenshot"}, "needs a file name"},
        {{"--screenshot", ""}, "needs a file name"},
        {{"--screenshot-every", "5"}, "needs --screenshot"},
        {{"--screenshot", "a.png", "--screenshot-every", "0"}, "above 0"},
        {{"--screenshot", "a.png", "--screenshot-every", "x"}, "above 0"},
        {{"--screenshot", "a.png", "--screenshot-every"}, "needs a number"},
        {{"--frames", "-3"}, "needs a number of frames, not \"-3\""},
    });
}

TEST(CommandLineTest, EndlessRunInPlaceOfAMap) {
    Quabb::CommandLine line;
    std::string error;
    ASSERT_TRUE(Parse({"--headless", "--endless", "--frames", "600"}, line, error)) << error;
    EXPECT_TRUE(line.endless);
    // Without --map the field reads -1, since 0 is the number of a real map.
    EXPECT_EQ(line.map, -1);
    // Same object as before: endless must go back to false although the previous parse set it.
    ASSERT_TRUE(Parse({"--map", "3"}, line, error)) << error;
    EXPECT_FALSE(line.endless);
    EXPECT_FALSE(Parse({"--endless", "--map", "3"}, line, error));
    EXPECT_NE(error.find("give one of them"), std::string::npos) << error;
    EXPECT_NE(std::string(Quabb::CommandLineUsage()).find("--endless"), std::string::npos);
}

TEST(CommandLineTest, NumberedScreenshotsKeepFolderAndExtension) {
    // The number is padded to six digits, so 30 becomes 000030 and names sort in frame order; a
    // longer number such as 1234567 keeps all its digits.
    EXPECT_EQ(Quabb::NumberedScreenshot("shots/run.png", 30), "shots/run-000030.png");
    EXPECT_EQ(Quabb::NumberedScreenshot("run", 1234567), "run-1234567.png");
    // The dot in the folder's name does not count as an extension, so the number follows "run" and
    // .png is added.
    EXPECT_EQ(Quabb::NumberedScreenshot("a.b/run", 2), "a.b/run-000002.png");
}

} // namespace

namespace {

// The options that replace the player: a recording, a fixed seed, the demo's road.
TEST(CommandLineTest, RecordReplaySeedAndDemo) {
    Quabb::CommandLine line;
    std::string error;
    // The seed is 2^32 - 1, the largest value 32 unsigned bits hold; 4294967296 is refused in the
    // table below instead of wrapping to 0.
    ASSERT_TRUE(Parse({"--record", "run.txt", "--seed", "4294967295", "--map", "2"}, line, error)) << error;
    EXPECT_EQ(line.record, "run.txt");
    ASSERT_TRUE(line.seed.has_value());
    EXPECT_EQ(*line.seed, 4294967295u);
    ASSERT_TRUE(Parse({"--replay", "run.txt", "--headless"}, line, error)) << error;
    EXPECT_EQ(line.replay, "run.txt");
    // An optional keeps "no seed given" apart from a seed of 0.
    EXPECT_FALSE(line.seed.has_value());
    ASSERT_TRUE(Parse({"--demo", "shots"}, line, error)) << error;
    EXPECT_EQ(line.demo, "shots");

    ExpectRefused({
        {{"--record"}, "--record needs a file name"},
        {{"--replay", ""}, "--replay needs a file name"},
        {{"--replay", "a", "--map", "3"}, "plays what was recorded"},
        {{"--replay", "a", "--seed", "3"}, "plays what was recorded"},
        {{"--replay", "a", "--record", "b"}, "cannot be given together"},
        {{"--seed", "-1"}, "--seed needs a number"},
        {{"--seed", "4294967296"}, "--seed needs a number"},
        {{"--demo"}, "needs a folder"},
        {{"--demo", "d", "--map", "1"}, "walks its own road"},
        {{"--demo", "d", "--replay", "r"}, "walks its own road"},
    });
}

TEST(CommandLineTest, TheStoryAndTheStopAtTheMenu) {
    Quabb::CommandLine line;
    std::string error;
    ASSERT_TRUE(Parse({"--story", "--seed", "7"}, line, error)) << error;
    EXPECT_TRUE(line.story);
    EXPECT_FALSE(line.untilMenu);
    ASSERT_TRUE(Parse({"--headless", "--until-menu", "--screenshot", "menu.png"}, line, error)) << error;
    EXPECT_TRUE(line.untilMenu);
    EXPECT_FALSE(line.story);

    // Where two exclusive options meet, the table also fixes whose reason is reported: --story
    // with --until-menu gives the story's.
    ExpectRefused({
        {{"--story", "--map", "2"}, "--story plays every map by itself"},
        {{"--story", "--demo", "d"}, "--story plays every map by itself"},
        {{"--story", "--record", "r"}, "--story plays every map by itself"},
        {{"--story", "--until-menu"}, "--story plays every map by itself"},
        {{"--until-menu", "--endless"}, "--until-menu stops at the main menu"},
        {{"--until-menu", "--replay", "r"}, "--until-menu stops at the main menu"},
    });
}

} // namespace
