#include "ExternalShared/media/ClearEventMask.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/render/Camera.h"

// Zeroes the event mask of the owner's camera at start; without a camera it does nothing.
void ClearEventMask::Start() {
    if (Engine::Camera* camera = Owner().GetComponent<Engine::Camera>()) camera->SetEventMask(0);
}
