#pragma once

#include <string>

// One placement of the video network: the game's placement name and the network's code for it.
struct AerServData {
    std::string PlacementName;
    std::string PLC;
};
