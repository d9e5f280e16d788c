#pragma once

#include "ExternalShared/services/network/URLEntry.h"

#include <string>
#include <vector>

// A named group of addresses.
struct URLNamespace {
    std::string Name;
    std::vector<URLEntry> Entries;
};
