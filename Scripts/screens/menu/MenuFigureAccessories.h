#pragma once

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"

#include <vector>

namespace Quabb {

// A menu figure's accessories by accessory index; each index holds that accessory on every
// figure variant.
using AccessoryGroups = std::vector<std::vector<Engine::Ref<Engine::SceneObject>>>;

// Shows the accessories of `index` and hides the rest; an index outside the list (from the
// saved record or its cloud copy) shows none.
inline void ShowAccessory(const AccessoryGroups& accessories, int index) {
    for (std::size_t i = 0; i < accessories.size(); ++i)
        for (const Engine::Ref<Engine::SceneObject>& ref : accessories[i])
            if (Engine::SceneObject* object = ref.Get()) object->SetActive(static_cast<int>(i) == index);
}

inline void RemapAccessories(AccessoryGroups& accessories, const Engine::CloneMap& map) {
    for (auto& group : accessories)
        for (Engine::Ref<Engine::SceneObject>& ref : group)
            ref = map.Remap(ref);
}

} // namespace Quabb
