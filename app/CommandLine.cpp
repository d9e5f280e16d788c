/*
 * Turns the program's arguments into a CommandLine and builds the names of numbered pictures.
 * Parsing has two stages: a loop reads and checks each option by itself, then a row of checks
 * refuses combinations that cannot go together, so the order of options does not matter to them.
 * The first failure puts its message in the error string and returns false, leaving the result
 * partly filled.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>

namespace Quabb {

namespace {

// The number after option i (which moves past it), at least `least`: `missing` without one,
// `what` + ", not "text"" for text that is not such a number.
template <class N>
bool ReadCount(int argc, const char* const* argv, int& i, N least, const char* missing, const char* what,
               N& out, std::string& error) {
    // At this point i still stands on the option itself, so its value must be at i + 1.
    if (i + 1 >= argc) {
        error = missing;
        return false;
    }
    const char* text = argv[++i];
    const char* end = text + std::strlen(text);
    N value = 0;
    auto [ptr, ec] = std::from_chars(text, end, value);
    // The whole text must be one number: "12x" stops before the end, "" holds no digits, and
    // 99999999999 overflows an int. "-1" parses as a signed number but falls below a least of 0.
    if (ec != std::errc() || ptr != end || value < least) {
        error = std::string(what) + ", not \"" + text + "\"";
        return false;
    }
    // Written only after every check, so a refused value leaves the caller's field as it was.
    out = value;
    return true;
}

} // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    // Clears what an earlier parse left behind. The defaults also mean "not given" to the checks
    // after the loop: map -1, empty strings, no seed.
    out = CommandLine{};
    // Starts at 1 because argv[0] is the program's name. Options with a value move i on
    // themselves.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            out.help = true;
        } else if (std::strcmp(arg, "--headless") == 0) {
            out.headless = true;
        } else if (std::strcmp(arg, "--frames") == 0) {
            // The type is spelled out because the literal 0 is an int while the field is an
            // int64_t, and deduction would clash.
            if (!ReadCount<int64_t>(argc, argv, i, 0, "--frames needs a number",
                                    "--frames needs a number of frames", out.frames, error))
                return false;
        } else if (std::strcmp(arg, "--map") == 0) {
            if (!ReadCount(argc, argv, i, 0, "--map needs a map number", "--map needs a map number", out.map,
                           error))
                return false;
        } else if (std::strcmp(arg, "--endless") == 0) {
            out.endless = true;
        } else if (std::strcmp(arg, "--screenshot") == 0) {
            // An empty name is refused because an empty string in this field stands for no
            // picture.
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = "--screenshot needs a file name";
                return false;
            }
            out.screenshot = argv[++i];
        } else if (std::strcmp(arg, "--screenshot-every") == 0) {
            // The least is 1 because 0 is the field's own value for "off".
            if (!ReadCount<int64_t>(argc, argv, i, 1, "--screenshot-every needs a number",
                                    "--screenshot-every needs a number of frames above 0",
                                    out.screenshotEvery, error))
                return false;
        } else if (std::strcmp(arg, "--record") == 0 || std::strcmp(arg, "--replay") == 0) {
            const bool record = std::strcmp(arg, "--record") == 0;
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = std::string(arg) + " needs a file name";
                return false;
            }
            (record ? out.record : out.replay) = argv[++i];
        } else if (std::strcmp(arg, "--demo") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = "--demo needs a folder for its pictures";
                return false;
            }
            out.demo = argv[++i];
        } else if (std::strcmp(arg, "--story") == 0) {
            out.story = true;
        } else if (std::strcmp(arg, "--until-menu") == 0) {
            out.untilMenu = true;
        } else if (std::strcmp(arg, "--seed") == 0) {
            // Read into a plain number first, then stored, so a given seed of 0 stays distinct
            // from no seed.
            uint32_t seed = 0;
            if (!ReadCount<uint32_t>(argc, argv, i, 0, "--seed needs a number",
                                     "--seed needs a number of 0 to 4294967295", seed, error))
                return false;
            out.seed = seed;
        } else {
            error = std::string("unknown option \"") + arg + "\"";
            return false;
        }
    }
    if (out.endless && out.map >= 0) {
        error = "--endless and --map each choose what to play: give one of them";
        return false;
    }
    // This asks whether a seed is present, not its value, so "--seed 0" is refused too.
    if (!out.replay.empty() && (out.endless || out.map >= 0 || out.seed)) {
        error = "--replay plays what was recorded: it takes no --map, --endless or --seed";
        return false;
    }
    if (!out.demo.empty() && (out.endless || out.map >= 0 || !out.replay.empty() || !out.record.empty())) {
        error = "--demo walks its own road: it takes no --map, --endless, --record or --replay";
        return false;
    }
    if (out.story && (!out.demo.empty() || out.endless || out.map >= 0 || !out.replay.empty() ||
                      !out.record.empty() || out.untilMenu)) {
        error =
            "--story plays every map by itself: it takes no --demo, --map, --endless, --record, --replay or "
            "--until-menu";
        return false;
    }
    // Together with --story this was already refused above, so it is not tested again.
    if (out.untilMenu && (!out.demo.empty() || out.endless || out.map >= 0 || !out.replay.empty())) {
        error = "--until-menu stops at the main menu: it takes no --demo, --map, --endless or --replay";
        return false;
    }
    if (!out.replay.empty() && !out.record.empty()) {
        error = "--record and --replay cannot be given together";
        return false;
    }
    if (out.screenshotEvery > 0 && out.screenshot.empty()) {
        error = "--screenshot-every needs --screenshot FILE.png";
        return false;
    }
    return true;
}

std::string NumberedScreenshot(const std::string& path, int64_t frame) {
    std::string stem = path, extension;
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot counts as an extension only after the last slash: "shots.v1/run" at frame 30 keeps its
    // whole path and becomes "shots.v1/run-000030.png".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        stem = path.substr(0, dot);
        extension = path.substr(dot);
    } else {
        extension = ".png";
    }
    std::string number = std::to_string(frame);
    // Padding to six digits makes names sort in frame order up to frame 999999. Longer numbers
    // stay whole, and the test keeps the unsigned subtraction from wrapping.
    if (number.size() < 6) number.insert(0, 6 - number.size(), '0');
    return stem + "-" + number + extension;
}

const char* CommandLineUsage() {
    // The pieces join into one string literal, so the pointer stays valid for the whole run and
    // must not be freed.
    return "usage: quabb [--headless] [--frames N] [--map N | --endless] [--screenshot FILE.png "
           "[--screenshot-every K]]\n"
           "             [--seed N] [--record FILE | --replay FILE] [--demo FOLDER] [--story] "
           "[--until-menu]\n"
           "  --headless              run without a window\n"
           "  --frames N              run N frames, then exit\n"
           "  --map N                 load story map N into the game scene after start-up\n"
           "  --endless               start an endless run in the game scene after start-up\n"
           "  --screenshot FILE.png   write the last frame's picture\n"
           "  --screenshot-every K    write one every K frames instead (FILE-<frame>.png)\n"
           "  --seed N                seed the game's random source (chosen from the clock otherwise)\n"
           "  --record FILE           write the seed and every frame's step and input to FILE at the end\n"
           "  --replay FILE           play a recording again, frame for frame, in place of the player\n"
           "  --demo FOLDER           headless: logo, menu, a map and its result, a picture of each in "
           "FOLDER\n"
           "  --story                 headless: every story map from the menu's button to its result, then "
           "exit\n"
           "  --until-menu            exit once the main menu's first frame is drawn, printing the clock\n";
}

} // namespace Quabb
