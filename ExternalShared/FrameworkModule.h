#pragma once

namespace Vexo {

// Name under which the framework's types are registered; type discovery counts it as core.
inline constexpr const char* kFrameworkModuleName = "ExternalShared";

// Registers the framework's types with the type registry, after RegisterFrameworkFolders.
// Start-up code calls it after the engine's module and before the game's.
void RegisterFrameworkModule();

// Has every framework folder add its part to the shared lists: its record pairs at their places
// among the binary format's built-in records and its start-up methods at theirs. Code that reads
// or writes framework records without the type module (the content tools) calls it alone;
// calling it again changes nothing.
void RegisterFrameworkFolders();

} // namespace Vexo
