#pragma once

#include "Engine/objects/Component.h"
#include "Engine/objects/Find.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/reflect/TypeInfo.h"
#include "Engine/reflect/TypeOf.h"

#include <string_view>
#include <utility>
#include <vector>

// Maps interfaces to the component classes that implement them, over the type registry.
// Everything is built on first use and kept; modules registered later are not seen.
class InterfaceHelper {
public:
    using TypeInfo = Engine::Reflect::TypeInfo;
    using Types = std::vector<const TypeInfo*>;
    // Interface -> component classes, interfaces in the order of GetAllTypes.
    using Mapping = std::vector<std::pair<const TypeInfo*, Types>>;

    // Lower-cased fragments of full names whose interfaces the mapping skips: the engine's own,
    // the platform library's, and those about serialisation, JSON, logging, tests, the editor
    // and debugging.
    static constexpr std::string_view SkippedFragments[] = {
        "tarvo", "system.", "serializ", "json", "log.", "logging", "test", "editor", "debug",
    };

    // Every type of every module, in module then declaration order.
    static Types GetAllTypes();
    // Every type that can be assigned to `type` and is a strict subclass of Engine::Component.
    static Types GetTypesInheritedFromInterface(const TypeInfo& type);
    template <class T> static Types GetTypesInheritedFromInterface() {
        return GetTypesInheritedFromInterface(Engine::Reflect::TypeOf<T>());
    }
    // Rebuilds the mapping from a fresh walk of all types; run once on first use anyway.
    static void InitInterfaceToComponentMapping();
    static const Mapping& InterfaceToComponentMapping();
    // The component classes mapped to an interface; nullptr when it has no entry.
    static const Types* ComponentTypesOf(const TypeInfo& interfaceType);

    // Look-ups by interface over the live components (scene-wide, or on one component's owner).
    template <class T> static std::vector<T*> FindObjects(bool firstOnly = false) {
        std::vector<T*> found;
        if (firstOnly) {
            if (T* first = Engine::FindComponent<T>()) found.push_back(first);
        } else {
            Engine::FindComponents(found);
        }
        return found;
    }
    template <class T> static T* FindObject() { return Engine::FindComponent<T>(); }
    template <class T>
    static std::vector<T*> GetInterfaceComponents(const Engine::Component& component,
                                                  bool firstOnly = false) {
        std::vector<T*> found;
        if (firstOnly) {
            if (T* first = component.GetComponent<T>()) found.push_back(first);
        } else {
            component.Owner().GetComponents(found);
        }
        return found;
    }
    template <class T> static T* GetInterfaceComponent(const Engine::Component& component) {
        return component.GetComponent<T>();
    }
};
