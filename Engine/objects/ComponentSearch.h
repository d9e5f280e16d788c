#pragma once

#include "Engine/objects/Component.h"

#include <vector>

namespace Engine::detail {

// Visitors for the component walks (subtree and scene-wide): the first match of a class, all
// matches of a class, and the same for a test known at run time.
template <class T>
bool FirstOf(Component& component, void* context) {
    T* match = dynamic_cast<T*>(&component);
    if (match != nullptr) *static_cast<T**>(context) = match;
    return match != nullptr;
}

template <class T>
bool AllOf(Component& component, void* context) {
    if (T* match = dynamic_cast<T*>(&component)) static_cast<std::vector<T*>*>(context)->push_back(match);
    return false;
}

struct TestSearch {
    ComponentTest test;
    Component* found = nullptr;
    std::vector<Component*>* out = nullptr;

    static bool First(Component& component, void* context) {
        auto* search = static_cast<TestSearch*>(context);
        if (!search->test(component)) return false;
        search->found = &component;
        return true;
    }
    static bool All(Component& component, void* context) {
        auto* search = static_cast<TestSearch*>(context);
        if (search->test(component)) search->out->push_back(&component);
        return false;
    }
};

} // namespace Engine::detail
