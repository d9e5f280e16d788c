#pragma once

#include <string>

// A named address.
struct URLEntry {
    std::string Name;
    std::string URL;
};
