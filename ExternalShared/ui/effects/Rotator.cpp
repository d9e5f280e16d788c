/*
 * Multiplies a small turn, Speed times the unscaled frame time, onto the right of the local
 * rotation on each update.
 */
#include "ExternalShared/ui/effects/Rotator.h"

#include "Engine/core/Quaternion.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/Transform.h"

void Rotator::Update() {
    Engine::Transform& transform = GetTransform();
    transform.SetLocalRotation(transform.LocalRotation() *
                               Engine::Quaternion::Euler(Speed * Engine::Time::UnscaledDeltaTime()));
}
