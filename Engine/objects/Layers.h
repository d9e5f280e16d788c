#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

// The 32 named layers of the running host. Layer 0 is "Default"; the others are unnamed until a
// name is set.
class Layers {
public:
    static constexpr int kCount = 32;

    // "" for an unnamed layer or an index outside 0..31.
    static const std::string& LayerToName(int layer);
    // -1 when no layer has that name (and for "").
    static int NameToLayer(std::string_view name);
    // Ignored (with a log error) outside 0..31.
    static void SetName(int layer, std::string name);
    // The bit mask of the named layers; unknown names add nothing.
    static int MaskOf(std::initializer_list<std::string_view> names);
};

} // namespace Engine
