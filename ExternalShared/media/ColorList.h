#pragma once

#include "Engine/core/Color.h"

#include <cstddef>
#include <vector>

namespace Engine::Reflect {
class ModuleBuilder;
}

// A list of colours that the serializers store as one field, `List`.
class ColorList {
public:
    std::vector<Engine::Color> List;

    // Outside the list is a programming mistake (std::out_of_range).
    Engine::Color& operator[](std::size_t index) { return List.at(index); }
    const Engine::Color& operator[](std::size_t index) const { return List.at(index); }
    int Count() const { return static_cast<int>(List.size()); }
};

void RegisterColorListType(Engine::Reflect::ModuleBuilder& module);
