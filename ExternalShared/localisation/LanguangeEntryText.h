#pragma once

#include <optional>
#include <string>
#include <vector>

// One variant text of a row, meant for the build targets it names.
class LanguangeEntryText {
public:
    using TargetList = std::vector<std::optional<std::string>>;

    std::optional<std::string> Text = std::string();
    // For translators only; not stored in the asset.
    std::optional<std::string> Comment;
    // Build-target words; none means the list does not exist.
    std::optional<TargetList> Targets;

    // Text with each backslash-n pair turned into a line break: the asset carries line breaks
    // that way. A null text gives the empty text.
    std::string TagText() const;
    // Whether one target word contains `target` (so "android_tv" also serves "android").
    bool IsMeantFor(const std::string& target) const;
};
