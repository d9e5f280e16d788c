#pragma once

#include "Engine/objects/Ref.h"
#include "Engine/objects/SceneObject.h"

#include <vector>

namespace Quabb::UI {

// The last pooled panel that still exists, taken from the pool and switched on; none when the
// pool holds no live one (a panel of an ended host, or one destroyed with its canvas, is gone).
template <class T> T* TakeFromPool(std::vector<Engine::Ref<T>>& pool) {
    while (!pool.empty()) {
        T* panel = pool.back().Get();
        pool.pop_back();
        if (panel == nullptr) continue;
        panel->Owner().SetActive(true);
        return panel;
    }
    return nullptr;
}

} // namespace Quabb::UI
