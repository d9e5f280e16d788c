#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The host's sorting layers, drawn in the order they were added; "Default" (id 0) comes first.
class DrawLayers {
public:
    DrawLayers();

    // Adds a layer after the others (or answers the id of one of that name).
    int Add(std::string_view name);
    // 0 (the default layer) for an unknown name.
    int IdOf(std::string_view name) const;
    // The empty string for an unknown id.
    const std::string& NameOf(int id) const;
    // Place in the drawing order; unknown ids sort as the default layer.
    int ValueOf(int id) const;
    int Count() const { return static_cast<int>(names_.size()); }

    // The current host's table.
    static DrawLayers& Current();

private:
    std::vector<std::string> names_;
};

} // namespace Engine
