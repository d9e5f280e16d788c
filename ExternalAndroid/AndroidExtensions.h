#pragma once

#include <string>
#include <string_view>

class AndroidExtensions {
public:
    // Every part but the last of a dotted build id: "1.2.3.45" gives "1.2.3"; a text without a
    // dot gives the empty text.
    static std::string GetVersionNumberFromBuildID(std::string_view id);
};
