#pragma once

#include "app/CommandLine.h"

namespace Quabb {

// Starts the engine with the game's start-up scene and runs it; returns the process exit code.
int RunGame(const CommandLine& options);

} // namespace Quabb
