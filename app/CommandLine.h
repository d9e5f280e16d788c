#pragma once

#include <cstdint>
#include <string>

namespace Quabb {

struct CommandLine {
    bool help = false;
    bool headless = false;
    // Frames to run before exiting; negative runs until the player quits.
    int64_t frames = -1;
    // The story map to load into the game scene after start-up; negative for none.
    int map = -1;
};

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error);
const char* CommandLineUsage();

} // namespace Quabb
