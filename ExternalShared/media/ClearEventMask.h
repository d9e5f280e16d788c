#pragma once

#include "Engine/objects/Behaviour.h"

// Put on a camera that only draws: once it starts, the camera's event mask is 0, so pointers
// find nothing through it.
class ClearEventMask : public Engine::Behaviour {
protected:
    void Start() override;
};
