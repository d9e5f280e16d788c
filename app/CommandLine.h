#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Quabb {

struct CommandLine {
    bool help = false;
    bool headless = false;
    // Frames to run before exiting; negative runs until the player quits.
    int64_t frames = -1;
    // The story map to load into the game scene after start-up; negative for none.
    int map = -1;
    // An endless run in the game scene after start-up, in place of a story map.
    bool endless = false;
    // Where the screen buffer is written as PNG after the last frame ("" for no picture).
    std::string screenshot;
    // With a screenshot: a picture every K frames instead, named FILE-<frame>.png.
    int64_t screenshotEvery = 0;
    // Where the run's seed and every frame's step and input are written when it ends ("" for none).
    std::string record;
    // A recording to play again in place of the player: its seed, its start and its input.
    std::string replay;
    // Walks the player's road headless (logo, menu, a map, its result) and writes a picture of
    // each screen into this folder ("" for a plain run).
    std::string demo;
    // Headless: every story map played from the menu's button to its result, one after another.
    bool story = false;
    // Exits once the main menu's first frame is drawn, telling the clock at that moment.
    bool untilMenu = false;
    // The seed of the shared random source; chosen from the clock unless given.
    std::optional<uint32_t> seed;
};

// The picture of one frame when pictures are taken every K frames: "shots/run.png" at frame
// 30 is "shots/run-000030.png".
std::string NumberedScreenshot(const std::string& path, int64_t frame);

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);
const char* CommandLineUsage();

} // namespace Quabb
