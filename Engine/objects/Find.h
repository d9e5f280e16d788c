#pragma once

#include "Engine/objects/Component.h"
#include "Engine/objects/ComponentSearch.h"

#include <vector>

namespace Engine {

// Every live component of class (or interface) T on objects active in the hierarchy, across
// the loaded scenes and the kept-across-loads scene, in creation order. Templates and
// inactive objects are skipped; disabled behaviours are not. The list form clears `out`.
template <class T>
void FindComponents(std::vector<T*>& out);
template <class T>
std::vector<T*> FindComponents();
// The first of them, or nullptr.
template <class T>
T* FindComponent();

Component* FindComponent(ComponentTest test);
void FindComponents(ComponentTest test, std::vector<Component*>& out);

namespace detail {
// Visits the searchable components in creation order until `visit` answers true.
void VisitSearchable(bool (*visit)(Component&, void*), void* context);
} // namespace detail

template <class T>
void FindComponents(std::vector<T*>& out) {
    out.clear();
    detail::VisitSearchable(&detail::AllOf<T>, &out);
}

template <class T>
std::vector<T*> FindComponents() {
    std::vector<T*> out;
    FindComponents(out);
    return out;
}

template <class T>
T* FindComponent() {
    T* found = nullptr;
    detail::VisitSearchable(&detail::FirstOf<T>, &found);
    return found;
}

} // namespace Engine
