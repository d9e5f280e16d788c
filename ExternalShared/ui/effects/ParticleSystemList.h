#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/render/ParticleEmitter.h"
#include "ExternalShared/collections/ElementTraits.h"

#include <vector>

// A list of particle systems named in a template.
struct ParticleSystemList {
    std::vector<Engine::Ref<Engine::ParticleEmitter>> List;

    const Engine::Ref<Engine::ParticleEmitter>& Item(int i) const { return Vexo::Elements::CheckedItem(List, i); }
    int Count() const { return static_cast<int>(List.size()); }
};
