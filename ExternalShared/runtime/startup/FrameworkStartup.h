#pragma once

#include "Engine/loop/Host.h"

#include <span>
#include <string_view>

namespace Vexo {

// One start-up method of the framework: the wave the engine runs it in and its name.
struct FrameworkStartupMethod {
    Engine::StartupWave wave;
    std::string_view name;
    void (*method)();
};

// Places in the framework's start-up order. The runtime fills its own places; every other
// framework folder fills its places from its own registration function (the framework module's
// start-up calls them), so the runtime needs none of their headers.
enum class FrameworkStartupPlace : int {
    DevelopmentBuildCheck, // the runtime's, before the first scene
    Routines,              // the runtime's: the routine host, then the time and level service
    Localisation,
    Storage,
    ApplicationState, // the runtime's: the log switch, which reads the flag the check set
    RatePrompt,
    Advertising,
    Count,
};

// Adds `method` at `place`, after the ones already there. A method that is in the list already
// (at any place) stays where it is, once.
void AddFrameworkStartupMethod(FrameworkStartupPlace place, const FrameworkStartupMethod& method);

// The framework's start-up methods in place order: the development-build check before the
// first scene; after it the routine host, the time and level service, the language table, the
// local storage, the log switch of the application-state manager, then the rate prompt and the
// advertising networks (those of the folders registered so far).
std::span<const FrameworkStartupMethod> FrameworkStartupMethods();

// Registers every method of FrameworkStartupMethods with the host, in that order.
void AddFrameworkStartupMethods(Engine::Host& host);

} // namespace Vexo
