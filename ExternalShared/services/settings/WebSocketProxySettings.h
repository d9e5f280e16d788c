#pragma once

#include "ExternalShared/services/WebSocketEntry.h"

#include <vector>

// The web-socket end points are deployment values: "webSocket.<n>.url" and "webSocket.<n>.port"
// for n = 0, 1, ... until one is missing.
struct WebSocketProxySettings {
    static constexpr int SelectedEntry = 0;
    static std::vector<WebSocketEntry> Entries();
    static constexpr bool Enabled = false;
    static constexpr bool AllowedInEditor = false;
};
