#include "app/CommandLine.h"

#include <charconv>
#include <cstring>

namespace Quabb {

namespace {

// The whole of `text` as a number that is not negative.
template <class N> bool ParseCount(const char* text, N& value) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

} // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    out = CommandLine{};
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            out.help = true;
        } else if (std::strcmp(arg, "--headless") == 0) {
            out.headless = true;
        } else if (std::strcmp(arg, "--frames") == 0) {
            if (i + 1 >= argc) {
                error = "--frames needs a number";
                return false;
            }
            const char* text = argv[++i];
            if (!ParseCount(text, out.frames)) {
                error = std::string("--frames needs a number of frames, not \"") + text + "\"";
                return false;
            }
        } else if (std::strcmp(arg, "--map") == 0) {
            if (i + 1 >= argc) {
                error = "--map needs a map number";
                return false;
            }
            const char* text = argv[++i];
            if (!ParseCount(text, out.map)) {
                error = std::string("--map needs a map number, not \"") + text + "\"";
                return false;
            }
        } else {
            error = std::string("unknown option \"") + arg + "\"";
            return false;
        }
    }
    return true;
}

const char* CommandLineUsage() {
    return "usage: quabb [--headless] [--frames N] [--map N]\n"
           "  --headless   run without a window\n"
           "  --frames N   run N frames, then exit\n"
           "  --map N      load story map N into the game scene after start-up\n";
}

} // namespace Quabb
