#pragma once

#include <optional>
#include <string>

// Address of a web-socket end point; both texts are null until set.
class WebSocketEntry {
public:
    std::optional<std::string> URL;
    std::optional<std::string> Port;

    WebSocketEntry() = default;

    // Both the address and the port are given.
    bool IsValid() const { return URL && !URL->empty() && Port && !Port->empty(); }
};
