/*
 * Keeps layer names in a list whose index is both the id and the drawing place; layers are only
 * appended, so an id once given stays valid.
 */
#include "Engine/render/DrawLayers.h"

#include "Engine/loop/Host.h"
#include "Engine/render/Drawing.h"

namespace Engine {

// This entry makes index 0 exist, which IdOf and ValueOf fall back on.
DrawLayers::DrawLayers() { names_.emplace_back("Default"); }

int DrawLayers::Add(std::string_view name) {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
    }
    names_.emplace_back(name);
    return static_cast<int>(names_.size() - 1);
}

int DrawLayers::IdOf(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
    }
    return 0;
}

const std::string& DrawLayers::NameOf(int id) const {
    // A static, so the returned reference outlives the call.
    static const std::string none;
    return id >= 0 && id < Count() ? names_[static_cast<std::size_t>(id)] : none;
}

int DrawLayers::ValueOf(int id) const { return id >= 0 && id < Count() ? id : 0; }

DrawLayers& DrawLayers::Current() { return Host::Current().Draw().Layers(); }

} // namespace Engine
