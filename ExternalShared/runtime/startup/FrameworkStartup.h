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

// The framework's start-up methods in registration order: the development-build check
// before the first scene; after it the routine host, the time and level service, the local
// storage, the log switch of the application-state manager (which reads the flag the check
// set), then the rate prompt and the advertising networks.
std::span<const FrameworkStartupMethod> FrameworkStartupMethods();

// Registers every method of FrameworkStartupMethods with the host, in that order.
void AddFrameworkStartupMethods(Engine::Host& host);

} // namespace Vexo
