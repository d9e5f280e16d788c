/*
 * Maps layer indices to names and back, and combines names into bit masks. All of it reads one
 * table attached to the current host, so names set under one host are not seen under another.
 */
#include "Engine/objects/Layers.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"

#include <array>

namespace Engine {

namespace {
// The names belong to the running host: a new one starts with only "Default".
struct LayerNames {
    std::array<std::string, Layers::kCount> names = {"Default"};
};

std::array<std::string, Layers::kCount>& Names() { return Host::CurrentAttached<LayerNames>().names; }
} // namespace

const std::string& Layers::LayerToName(int layer) {
    // Returned by reference, so the empty answer needs storage that outlives the call.
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<std::size_t>(layer)];
}

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        // The lowest index wins when layers share a name; SetName accepts duplicates.
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        Log::Error("a layer must lie in 0..31, not " + std::to_string(layer));
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

int Layers::MaskOf(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // Layers 1 and 3 give 2 | 8 = 10. The shift is unsigned because layer 31 uses the top bit.
        if (layer >= 0) mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

} // namespace Engine
