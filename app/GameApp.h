#pragma once

#include "Scripts/app/LogoScene.h"
#include "app/CommandLine.h"

#include <string>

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
// The "Loading" scene: the game's loading panel as its root object (the logo scene's builder
// is `BuildLogoScene`, beside the logo).
void BuildLoadingScene();
// The game's start-up methods before the framework's: the application controller, then the
// scene table and preload list.
void AddGameStartupMethods(Engine::Host& host);
// Scenes, templates and start-up methods on a fresh host, before `Boot`.
void SetUpGame(Engine::Host& host);

// Uses the content built beside the program (a StreamingAssets folder next to it, where the
// build puts the content bundle) when that folder exists; otherwise the default stays.
void UseContentBesideProgram(const std::string& programPath);

// Starts the engine with the game's start-up scene and runs it; returns the process exit code.
int RunGame(const CommandLine& options);

} // namespace Quabb
