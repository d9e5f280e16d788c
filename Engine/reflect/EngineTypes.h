#pragma once

namespace Engine::Reflect {

class ModuleBuilder;

// Name of the module that holds the engine's own value types.
inline constexpr const char* kEngineModuleName = "Engine";

// Declares the engine's math and colour values (Vector2, Vector3, Vector4, Quaternion, Rect,
// Color, Color32) as value records with their public fields, then the component bases
// Component and Behaviour, all in namespace "Engine".
void RegisterEngineTypes(ModuleBuilder& module);

// Registers the engine module; start-up code calls it before the framework's and the game's.
void RegisterEngineModule();

} // namespace Engine::Reflect
