#pragma once

#include "Engine/reflect/TypeInfo.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine::Reflect {

class ModuleBuilder;

// One unit of compiled code as the registry sees it: its name and its types in the order its
// registration function declared them.
struct Module {
    std::string name;
    std::vector<const TypeInfo*> types;
    bool failed = false; // its registration threw; it keeps no types
};

// The one type registry. Start-up code registers the modules explicitly and in order (the
// framework first, then the game); nothing registers itself from a static initialiser.
class Registry {
public:
    using RegisterFunction = std::function<void(ModuleBuilder&)>;

    // Runs `fn` to declare the module's types. A module whose registration throws is kept with
    // no types, and the error is logged; registering a name twice is an invalid_argument.
    static const Module& RegisterModule(std::string_view name, const RegisterFunction& fn);
    // Registered modules in registration order.
    static const std::vector<const Module*>& Modules();
    static const Module* FindModule(std::string_view name);
    // A registered type (modules in order, then the built-in primitives) by full name.
    static const TypeInfo* FindByName(std::string_view full_name);
    // The entry of a C++ type if TypeOf has made one.
    static const TypeInfo* Find(std::type_index id);

    // Process-wide (what the program is made of): forgets every module and registration;
    // templates stay. Then the reset listeners drop caches built from member lists.
    static void ResetForTests();
    using ResetListener = void (*)();
    // Listeners stay for the life of the process; adding one twice keeps one.
    static void AddResetListener(ResetListener listener);

    // The entry for `id`, made and initialised by `init` on first use. Used by TypeOf.
    static TypeInfo& Slot(std::type_index id, void (*init)(TypeInfo&));

private:
    friend class ModuleBuilder;
    static void MarkRegistered(TypeInfo& info);
};

} // namespace Engine::Reflect
