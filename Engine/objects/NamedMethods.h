#pragma once

#include <string>
#include <string_view>

namespace Engine {

class SceneObject;

// The value a named call carries (a clip event's text, number and integer).
struct MethodArgument {
    std::string text = {};
    float number = 0.0f;
    int integer = 0;
};

// A component that answers calls by method name, for clip events. There is no reflection, so
// a class lists the names it answers itself.
class NamedMethods {
public:
    virtual ~NamedMethods() = default;
    // True when this component has the method (and ran it).
    virtual bool CallMethod(std::string_view method, const MethodArgument& argument) = 0;
};

// Calls the method on every enabled component of the object that answers it, in component
// order; answers how many did. An exception from one is logged and the others still run.
int SendMethod(SceneObject& object, std::string_view method, const MethodArgument& argument = {});

} // namespace Engine
