#include "app/CommandLine.h"

#include <charconv>
#include <cstring>

namespace Quabb {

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
            const char* end = text + std::strlen(text);
            int64_t value = 0;
            auto [ptr, ec] = std::from_chars(text, end, value);
            if (ec != std::errc() || ptr != end || value < 0) {
                error = std::string("--frames needs a number of frames, not \"") + text + "\"";
                return false;
            }
            out.frames = value;
        } else if (std::strcmp(arg, "--screenshot") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                error = "--screenshot needs a file name";
                return false;
            }
            out.screenshot = argv[++i];
        } else if (std::strcmp(arg, "--screenshot-every") == 0) {
            if (i + 1 >= argc) {
                error = "--screenshot-every needs a number";
                return false;
            }
            const char* text = argv[++i];
            const char* end = text + std::strlen(text);
            int64_t value = 0;
            auto [ptr, ec] = std::from_chars(text, end, value);
            if (ec != std::errc() || ptr != end || value < 1) {
                error =
                    std::string("--screenshot-every needs a number of frames above 0, not \"") + text + "\"";
                return false;
            }
            out.screenshotEvery = value;
        } else {
            error = std::string("unknown option \"") + arg + "\"";
            return false;
        }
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
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        stem = path.substr(0, dot);
        extension = path.substr(dot);
    } else {
        extension = ".png";
    }
    std::string number = std::to_string(frame);
    if (number.size() < 6) number.insert(0, 6 - number.size(), '0');
    return stem + "-" + number + extension;
}

const char* CommandLineUsage() {
    return "usage: quabb [--headless] [--frames N] [--screenshot FILE.png [--screenshot-every K]]\n"
           "  --headless              run without a window\n"
           "  --frames N              run N frames, then exit\n"
           "  --screenshot FILE.png   write the last frame's picture\n"
           "  --screenshot-every K    write one every K frames instead (FILE-<frame>.png)\n";
}

} // namespace Quabb
