#pragma once

#include "Engine/core/Vector2.h"
#include "Engine/core/Vector4.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tools {

// Sprite settings of the pictures under one path of the content folder, from a line of the
// bundle description:
//   <path or folder/> [pivot=x,y] [ppu=n] [border=left,bottom,right,top] [labels=a,b]
// pivot is a fraction of the picture's size, border in pixels. Lines apply in order, so a
// later, narrower line overrides what an earlier one set.
struct BundleRule {
    std::string pattern;
    std::optional<Engine::Vector2> pivot;
    std::optional<float> pixelsPerUnit;
    std::optional<Engine::Vector4> border;
    std::optional<std::vector<std::string>> labels;

    bool Matches(std::string_view path) const;
};

struct BundleSettings {
    Engine::Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    Engine::Vector4 border;
    std::vector<std::string> labels;
};

class BundleDescription {
public:
    // The name line ("bundle internal") and the rules; "#" starts a comment. False with
    // `error` naming the line for anything it cannot read.
    bool Parse(std::string_view text, std::string& error);
    const std::string& Name() const { return name_; }
    BundleSettings SettingsFor(std::string_view path) const;

private:
    std::string name_ = "internal";
    std::vector<BundleRule> rules_;
};

} // namespace Tools
