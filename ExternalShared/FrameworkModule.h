#pragma once

namespace Vexo {

// Name under which the framework's types are registered; type discovery counts it as core.
inline constexpr const char* kFrameworkModuleName = "ExternalShared";

// Registers the framework's types with the type registry. Start-up code calls it after the
// engine's module and before the game's.
void RegisterFrameworkModule();

} // namespace Vexo
