#include "tools/pictures/PictureList.h"

#include "Engine/core/NumberParse.h"
#include "tools/pictures/Drawers.h"
#include "tools/sources/SourceLines.h"

#include <map>

namespace Pictures {

bool ParsePictureList(std::string_view text, std::vector<PictureSpec>& out, std::string& error) {
    for (const Tools::SourceLine& line : Tools::ReadSourceLines(text)) {
        const std::string where = line.Where();
        if (line.words.size() < 3) {
            error = where + "expected <path> <width>x<height> <family>:<variant>";
            return false;
        }
        PictureSpec spec;
        spec.path = line.words[0];
        const std::string& size = line.words[1];
        const std::size_t x = size.find('x');
        std::int32_t w = 0, h = 0;
        if (x == std::string::npos || !Engine::TryParseInt32(size.substr(0, x), w) ||
            !Engine::TryParseInt32(size.substr(x + 1), h) || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
            error = where + "bad size \"" + size + "\"";
            return false;
        }
        spec.width = w;
        spec.height = h;
        const std::string& drawer = line.words[2];
        const std::size_t colon = drawer.find(':');
        spec.family = drawer.substr(0, colon);
        spec.variant = colon == std::string::npos ? std::string() : drawer.substr(colon + 1);
        for (std::size_t i = 3; i < line.words.size(); ++i) {
            std::string key, value;
            if (!Tools::SplitOption(line.words[i], key, value)) {
                error = where + "expected key=value, got \"" + line.words[i] + "\"";
                return false;
            }
            spec.params.values[key] = value;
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
