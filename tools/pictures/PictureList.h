#pragma once

#include "tools/pictures/Canvas.h"
#include "tools/pictures/Parts.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pictures {

// One line of the picture source: <path> <width>x<height> <family>:<variant> [key=value ...]
struct PicturePlan {
    std::string path;
    int width = 0;
    int height = 0;
    std::string family;
    std::string variant;
    Params params;
};

// False with `error` naming the line for a line it cannot read.
bool ParsePictureList(std::string_view text, std::vector<PicturePlan>& out, std::string& error);
// The picture drawn; none for an unknown family or variant.
std::optional<Canvas> DrawPicture(const PicturePlan& plan);

} // namespace Pictures
