// A run recorded by the game's own program and played again by it: the same frames and the
// same saved record, from the same starting state.

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> Arguments(const std::string& game, std::vector<std::string> start,
                                   const std::vector<std::string>& rest) {
    start.insert(start.begin(), game);
    start.insert(start.end(), rest.begin(), rest.end());
    return start;
}

// A story map, and the endless run whose first platforms are made while it loads (seeded: its
// first tap must come within the recorded frames).
class ReplayedStartTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(ReplayedStartTest, AReplayedRunDrawsTheSameFramesAndSavesTheSameRecord) {
    TestSupport::TempFolder folder("quabb-replay");
    const std::string game = TestSupport::GameProgram();
    const std::string log = folder / "game.log";
    const std::string recorded = folder / "recorded", replayed = folder / "replayed";
    // One start makes the player's identity (drawn fresh for every new install); both runs
    // then begin from a copy of it.
    ASSERT_EQ(
        TestSupport::RunProgram({game, "--headless", "--frames", "60"}, {"XDG_DATA_HOME=" + recorded}, log),
        0)
        << Contents(log);
    std::filesystem::copy(recorded, replayed, std::filesystem::copy_options::recursive);

    const std::string recording = folder / "run.txt";
    ASSERT_EQ(TestSupport::RunProgram(Arguments(game, GetParam(),
                                                {"--frames", "360", "--record", recording, "--screenshot",
                                                 folder / "recorded.png", "--screenshot-every", "120"}),
                                      {"XDG_DATA_HOME=" + recorded}, log),
              0)
        << Contents(log);
    // The run's taps on the action bar are its input.
    EXPECT_NE(Contents(recording).find(" t0:P:"), std::string::npos) << "the run recorded no tap";

    ASSERT_EQ(TestSupport::RunProgram({game, "--replay", recording, "--screenshot", folder / "replayed.png",
                                       "--screenshot-every", "120"},
                                      {"XDG_DATA_HOME=" + replayed}, log),
              0)
        << Contents(log);
    for (const char* frame : {"000120", "000240", "000360"}) {
        const std::string a = Contents(folder / (std::string("recorded-") + frame + ".png"));
        const std::string b = Contents(folder / (std::string("replayed-") + frame + ".png"));
        ASSERT_FALSE(a.empty()) << "no picture of frame " << frame;
        EXPECT_TRUE(a == b) << "frame " << frame << " differs";
    }
    const std::string record = "/quabb/Documents/Quabb.QuabbData";
    EXPECT_FALSE(Contents(recorded + record).empty());
    EXPECT_EQ(Contents(recorded + record), Contents(replayed + record));
}

INSTANTIATE_TEST_SUITE_P(Starts, ReplayedStartTest,
                         ::testing::Values(std::vector<std::string>{"--headless", "--map", "3"},
                                           std::vector<std::string>{"--headless", "--endless", "--seed", "5"}),
                         [](const auto& info) { return info.index == 0 ? "StoryMap" : "EndlessRun"; });

TEST(ReplayTest, ADamagedRecordingEndsTheProgramWithItsReason) {
    TestSupport::TempFolder folder("quabb-replay");
    std::ofstream(folder / "bad.txt") << "quabb-recording 1\nseed 1\nstart map 1\nf 5 0 0\n";
    const std::string log = folder / "game.log";
    EXPECT_EQ(TestSupport::RunProgram({TestSupport::GameProgram(), "--replay", folder / "bad.txt"},
                                      {"XDG_DATA_HOME=" + (folder / "data")}, log),
              2);
    EXPECT_NE(Contents(log).find("line 4: the step"), std::string::npos) << Contents(log);
}

} // namespace
