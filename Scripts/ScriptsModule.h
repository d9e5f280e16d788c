#pragma once

namespace Quabb {

// Name under which the game's types are registered; type discovery counts it as core.
inline constexpr const char* kScriptsModuleName = "Assembly-Scripts";

// Registers the game's types with the type registry and its record pairs with the binary
// format. Start-up code calls it after the framework's module.
void RegisterScriptsModule();
// The game's resource templates; on every fresh host before the first scene.
void RegisterScriptsTemplates();

} // namespace Quabb
