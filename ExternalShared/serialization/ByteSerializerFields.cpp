/*
 * Turns a runtime type into the short name used in error messages: a registered name wins,
 * otherwise the demangled one, cut to its last part.
 */
#include "ExternalShared/serialization/ByteSerializerFields.h"

#include "Engine/reflect/Registry.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

std::string ByteSerializerFields::TypeName(const std::type_info& type) {
    if (const Engine::Reflect::TypeInfo* info = Engine::Reflect::Registry::Find(type)) {
        if (info->registered) return info->Name();
    }
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The simple name: without namespaces or enclosing classes.
    const std::size_t colon = name.rfind("::");
    // Skips both colons: "A::B::C" gives "C".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
