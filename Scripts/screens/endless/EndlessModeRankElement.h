#pragma once

#include <string>

namespace Quabb::UI {

// One row of the endless ranking.
struct EndlessModeRankElement {
    int Rank = 0;
    std::string Name;
    // The score in decimal.
    std::string Distance;
    bool IsPlayer = false;

    std::string RankString() const;
};

} // namespace Quabb::UI
