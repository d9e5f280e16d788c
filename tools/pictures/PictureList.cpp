#include "tools/pictures/PictureList.h"

#include "Engine/core/NumberParse.h"
#include "tools/pictures/Drawers.h"

#include <map>
#include <sstream>

namespace Pictures {

bool ParsePictureList(std::string_view text, std::vector<PictureSpec>& out, std::string& error) {
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (const std::size_t hash = line.find(" #"); hash != std::string::npos) line.erase(hash);
        if (!line.empty() && line[0] == '#') continue;
        std::istringstream words(line);
        PictureSpec spec;
        std::string size, drawer;
        if (!(words >> spec.path)) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!(words >> size >> drawer)) {
            error = where + "expected <path> <width>x<height> <family>:<variant>";
            return false;
        }
        const std::size_t x = size.find('x');
        std::int32_t w = 0, h = 0;
        if (x == std::string::npos || !Engine::TryParseInt32(size.substr(0, x), w) ||
            !Engine::TryParseInt32(size.substr(x + 1), h) || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
            error = where + "bad size \"" + size + "\"";
            return false;
        }
        spec.width = w;
        spec.height = h;
        const std::size_t colon = drawer.find(':');
        spec.family = drawer.substr(0, colon);
        spec.variant = colon == std::string::npos ? std::string() : drawer.substr(colon + 1);
        std::string option;
        while (words >> option) {
            const std::size_t equals = option.find('=');
            if (equals == std::string::npos) {
                error = where + "expected key=value, got \"" + option + "\"";
                return false;
            }
            spec.params.values[option.substr(0, equals)] = option.substr(equals + 1);
        }
        out.push_back(std::move(spec));
    }
    return true;
}

std::optional<Canvas> DrawPicture(const PictureSpec& spec) {
    using Drawer = bool (*)(Canvas&, const std::string&, const Params&);
    static const std::map<std::string, Drawer> families = {
        {"form", &DrawForm},     {"platform", &DrawPlatform}, {"hazard", &DrawHazard}, {"background", &DrawBackground},
        {"panel", &DrawPanel},   {"button", &DrawButton},     {"star", &DrawStar},     {"icon", &DrawIcon},
        {"finger", &DrawFinger}, {"logo", &DrawLogo},
    };
    const auto family = families.find(spec.family);
    if (family == families.end()) return std::nullopt;
    Canvas canvas(spec.width, spec.height);
    if (!family->second(canvas, spec.variant, spec.params)) return std::nullopt;
    return canvas;
}

} // namespace Pictures
