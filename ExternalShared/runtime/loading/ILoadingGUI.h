#pragma once

#include "Engine/routines/Routine.h"

#include <string>

// The loading panel, a component on a root object of the "Loading" scene. The scene-change
// driver runs Initialize once the overlay is up, reports load progress, and runs OnFinish once
// the target scene is active; the change waits for both routines.
class ILoadingGUI {
public:
    virtual ~ILoadingGUI() = default;
    virtual Engine::Routine Initialize() = 0;
    virtual void OnProgressChanged(float progress, const std::string& name) = 0;
    virtual Engine::Routine OnFinish() = 0;
};
