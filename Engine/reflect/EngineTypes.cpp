/*
 * Describes the engine's math, colour and component types to the type registry.
 * RegisterEngineModule hands RegisterEngineTypes to the registry, which calls it at once with a
 * builder, and each chain of calls fills in one type's entry. If a declaration throws, the
 * registry logs the error and keeps the module with no types.
 */
#include "Engine/reflect/EngineTypes.h"

#include "Engine/core/Color.h"
#include "Engine/core/Color32.h"
#include "Engine/core/Quaternion.h"
#include "Engine/core/Rect.h"
#include "Engine/core/Vector2.h"
#include "Engine/core/Vector3.h"
#include "Engine/core/Vector4.h"
#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Component.h"
#include "Engine/reflect/ModuleBuilder.h"

namespace Engine::Reflect {

void RegisterEngineTypes(ModuleBuilder& module) {
    const char* ns = "Engine";
    // The order of the Field calls becomes the order of the entry's member list.
    module.Struct<Vector2>("Vector2", ns).Field("x", &Vector2::x).Field("y", &Vector2::y);
    module.Struct<Vector3>("Vector3", ns)
        .Field("x", &Vector3::x)
        .Field("y", &Vector3::y)
        .Field("z", &Vector3::z);
    module.Struct<Vector4>("Vector4", ns)
        .Field("x", &Vector4::x)
        .Field("y", &Vector4::y)
        .Field("z", &Vector4::z)
        .Field("w", &Vector4::w);
    module.Struct<Quaternion>("Quaternion", ns)
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w);
    module.Struct<Rect>("Rect", ns)
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
    module.Struct<Color>("Color", ns)
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a);
    module.Struct<Color32>("Color32", ns)
        .Field("r", &Color32::r)
        .Field("g", &Color32::g)
        .Field("b", &Color32::b)
        .Field("a", &Color32::a);
    // The component bases, so discovery can tell component classes by their base chain.
    module.Class<Component>("Component", ns);
    // Base stores a pointer to Component's entry and a cast from Behaviour to it.
    module.Class<Behaviour>("Behaviour", ns).Base<Component>();
}

// A second call throws invalid_argument, because the module name is then taken.
void RegisterEngineModule() { Registry::RegisterModule(kEngineModuleName, &RegisterEngineTypes); }

} // namespace Engine::Reflect
