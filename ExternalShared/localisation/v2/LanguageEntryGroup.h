#pragma once

#include <vector>

namespace LanguageManagement::V2 {

// Keys that belong together, for the editing tools.
struct LanguageEntryGroup {
    int ID = 0;
    std::vector<int> EntryIDs;
};

// Which builds a text is meant for; combinable.
enum class LanguageEntryBuildType : int {
    Default = 1,
    Mobile = 2,
    PC = 4,
};

enum class LanguageEntryType : int {
    Used = 0,
    DoNotTranslate = 1,
    NotUsed = 2,
};

} // namespace LanguageManagement::V2
