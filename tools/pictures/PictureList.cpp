/*
 * Turns the text of a picture list into plans and draws one plan at a time. Parsing checks a
 * line's word count, size and options but carries the family and variant as plain text. Those
 * names are judged when DrawPicture looks the family up and the drawer accepts or refuses the
 * variant, and either refusal comes back as no canvas.
 */
#include "tools/pictures/PictureList.h"

#include "Engine/core/NumberParse.h"
#include "tools/pictures/Drawers.h"
#include "tools/sources/SourceLines.h"

#include <map>

namespace Pictures {

// Plans are appended as their lines succeed, so after a failure `out` still holds those from
// earlier lines.
bool ParsePictureList(std::string_view text, std::vector<PicturePlan>& out, std::string& error) {
    for (const Tools::SourceLine& line : Tools::ReadSourceLines(text)) {
        const std::string where = line.Where();
        if (line.words.size() < 3) {
            error = where + "expected <path> <width>x<height> <family>:<variant>";
            return false;
        }
        PicturePlan plan;
        plan.path = line.words[0];
        const std::string& size = line.words[1];
        const std::size_t x = size.find('x');
        std::int32_t w = 0, h = 0;
        // The missing-x test must come first, because x + 1 would wrap to 0 and the whole word
        // would be parsed as a height. Both sides must lie within 1 to 4096.
        if (x == std::string::npos || !Engine::TryParseInt32(size.substr(0, x), w) ||
            !Engine::TryParseInt32(size.substr(x + 1), h) || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
            error = where + "bad size \"" + size + "\"";
            return false;
        }
        plan.width = w;
        plan.height = h;
        const std::string& drawer = line.words[2];
        const std::size_t colon = drawer.find(':');
        // The split is at the first colon, so platform:Ice:left gives the variant Ice:left, which
        // DrawPlatform splits again. Without a colon the whole word is the family.
        plan.family = drawer.substr(0, colon);
        plan.variant = colon == std::string::npos ? std::string() : drawer.substr(colon + 1);
        for (std::size_t i = 3; i < line.words.size(); ++i) {
            std::string key, value;
            if (!Tools::SplitOption(line.words[i], key, value)) {
                error = where + "expected key=value, got \"" + line.words[i] + "\"";
                return false;
            }
            // A key given twice on a line keeps its last value.
            plan.params.values[key] = value;
        }
        out.push_back(std::move(plan));
    }
    return true;
}

std::optional<Canvas> DrawPicture(const PicturePlan& plan) {
    using Drawer = bool (*)(Canvas&, const std::string&, const Params&);
    static const std::map<std::string, Drawer> families = {
        {"form", &DrawForm},     {"platform", &DrawPlatform},
        {"hazard", &DrawHazard}, {"background", &DrawBackground},
        {"panel", &DrawPanel},   {"button", &DrawButton},
        {"star", &DrawStar},     {"icon", &DrawIcon},
        {"finger", &DrawFinger}, {"logo", &DrawLogo},
        {"skin", &DrawSkin},
    };
    const auto family = families.find(plan.family);
    if (family == families.end()) return std::nullopt;
    Canvas canvas(plan.width, plan.height);
    if (!family->second(canvas, plan.variant, plan.params)) return std::nullopt;
    return canvas;
}

} // namespace Pictures
