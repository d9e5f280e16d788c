/*
 * Builds the end-point list from numbered deployment values, counting up from 0.
 */
#include "ExternalShared/services/settings/WebSocketProxySettings.h"

#include "Engine/platform/DeploymentSettings.h"

#include <string>

std::vector<WebSocketEntry> WebSocketProxySettings::Entries() {
    const auto values = Engine::DeploymentSettings::WithPrefix("webSocket.");
    std::vector<WebSocketEntry> entries;
    for (int n = 0;; ++n) {
        const std::string index = std::to_string(n);
        const auto url = values.find(index + ".url");
        const auto port = values.find(index + ".port");
        // Only an index with neither value ends the list. With both values for 0, just a url for 1
        // and nothing for 2, two entries come back, the second without a port.
        if (url == values.end() && port == values.end()) return entries;
        WebSocketEntry& entry = entries.emplace_back();
        if (url != values.end()) entry.URL = url->second;
        if (port != values.end()) entry.Port = port->second;
    }
}
