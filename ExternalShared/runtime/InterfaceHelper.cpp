/*
 * Maps each interface to the component classes that implement it, for lookups at run time. The
 * public queries first pass EnsureSetUp, which builds the mapping once per state from the types
 * AssemblyTypeResolver lists. The type list and the mapping share one HelperState, so a registry
 * reset drops both and the next query builds them again.
 */
#include "ExternalShared/runtime/InterfaceHelper.h"

#include "ExternalShared/runtime/AssemblyTypeResolver.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace {

struct HelperState {
    bool setUp = false;
    std::optional<InterfaceHelper::Types> _allTypes;
    InterfaceHelper::Mapping _interfaceToComponentMapping;
};

void DropMapping();

HelperState& State() {
    // The mapping points into the registry's types; a registry reset must drop it.
    static const bool listening = (Engine::Reflect::Registry::AddResetListener(&DropMapping), true);
    (void)listening;
    return FrameworkStatics::StateOf<InterfaceHelper, HelperState>();
}

// A fresh state also has `setUp` false, which is what makes the next query rebuild the mapping.
void DropMapping() { State() = HelperState{}; }

// The class's one-time set-up builds the mapping before anything else is served.
void EnsureSetUp() {
    if (!State().setUp) InterfaceHelper::InitInterfaceToComponentMapping();
}

// The name is lowered before the search, so a fragment can match only if it is itself in lower
// case. The unsigned char parameter matters: std::tolower is undefined for negative values other
// than EOF.
bool IsSkipped(const InterfaceHelper::TypeInfo& type) {
    std::string name = type.FullName();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view fragment : InterfaceHelper::SkippedFragments) {
        if (name.find(fragment) != std::string::npos) return true;
    }
    return false;
}

bool IsComponentClass(const InterfaceHelper::TypeInfo& type) {
    const InterfaceHelper::TypeInfo& component = Engine::Reflect::TypeOf<Engine::Component>();
    return !type.IsInterface() && (&type == &component || type.IsSubclassOf(component));
}

InterfaceHelper::Types CollectAllTypes() {
    InterfaceHelper::Types all;
    for (const AssemblyTypeResolver::Module* module : AssemblyTypeResolver::Assemblies()) {
        const auto& types = AssemblyTypeResolver::TryToGetTypes(*module);
        all.insert(all.end(), types.begin(), types.end());
    }
    return all;
}

InterfaceHelper::Types InheritedFrom(const InterfaceHelper::TypeInfo& type) {
    HelperState& s = State();
    if (!s._allTypes) s._allTypes = CollectAllTypes();
    const InterfaceHelper::TypeInfo& component = Engine::Reflect::TypeOf<Engine::Component>();
    InterfaceHelper::Types found;
    for (const InterfaceHelper::TypeInfo* t : *s._allTypes) {
        // IsSubclassOf is strict, so the component base class itself is not in the result.
        if (t->IsAssignableTo(type) && t->IsSubclassOf(component)) found.push_back(t);
    }
    return found;
}

} // namespace

InterfaceHelper::Types InterfaceHelper::GetAllTypes() {
    EnsureSetUp();
    return CollectAllTypes();
}

InterfaceHelper::Types InterfaceHelper::GetTypesInheritedFromInterface(const TypeInfo& type) {
    EnsureSetUp();
    return InheritedFrom(type);
}

void InterfaceHelper::InitInterfaceToComponentMapping() {
    HelperState& s = State();
    s.setUp = true;
    s._interfaceToComponentMapping.clear();
    // Filled before the loop because InheritedFrom assigns this list when it is unset, which would
    // pull it from under the iteration.
    s._allTypes = CollectAllTypes();
    for (const TypeInfo* type : *s._allTypes) {
        if (!type->IsInterface() || IsSkipped(*type)) continue;
        const Types inherited = InheritedFrom(*type);
        // An interface without component types gets no entry, so ComponentTypesOf answers nullptr
        // for it, the same as for a skipped interface.
        if (inherited.empty()) continue;
        Types components;
        for (const TypeInfo* t : inherited) {
            if (IsComponentClass(*t) &&
                std::find(components.begin(), components.end(), t) == components.end()) {
                components.push_back(t);
            }
        }
        s._interfaceToComponentMapping.emplace_back(type, std::move(components));
    }
}

const InterfaceHelper::Mapping& InterfaceHelper::InterfaceToComponentMapping() {
    EnsureSetUp();
    return State()._interfaceToComponentMapping;
}

// Types are matched by address, so `interfaceType` must be the registry's own object and not a
// copy. The returned pointer leads into the mapping and ends with it at a rebuild or reset.
const InterfaceHelper::Types* InterfaceHelper::ComponentTypesOf(const TypeInfo& interfaceType) {
    EnsureSetUp();
    for (const auto& [key, types] : State()._interfaceToComponentMapping) {
        if (key == &interfaceType) return &types;
    }
    return nullptr;
}
