#pragma once

#include "app/CommandLine.h"

namespace Engine {
class Host;
}

namespace Quabb {

// One frame of the game's loop: an exact binary fraction near 60 frames per second.
inline constexpr float kFrameTime = 1.0f / 64.0f;

// The type registry's modules in load order: engine, framework, then the game. Once per process.
void RegisterModules();
// The scenes by build index. Scene 0 holds the application state manager, which keeps itself
// across loads and loads scene 1 directly.
void RegisterScenes();
// The stand-ins of the logo scene (goes on to the main menu) and of the loading panel.
void BuildLogoScene();
void BuildLoadingScene();
// The game's start-up methods before the framework's: the application controller, then the
// scene table and preload list.
void AddGameStartupMethods(Engine::Host& host);
// Scenes, templates and start-up methods on a fresh host, before `Boot`.
void SetUpGame(Engine::Host& host);

// Starts the engine with the game's start-up scene and runs it; returns the process exit code.
int RunGame(const CommandLine& options);

} // namespace Quabb
