/*
 * Tests a contact for an enabled sound, elapsed time and impact speed, in that order; a rejected
 * contact leaves LastTime alone and so delays nothing.
 */
#include "ExternalShared/media/audio/CollisionSound.h"

#include "Engine/loop/Host.h"
#include "ExternalShared/media/audio/AudioManager.h"

void CollisionSound::CollisionEntered(const Engine::Contact2D& contact) {
    if (!ImpactSound.Enabled()) return;
    const float now = static_cast<float>(GetHost().TimeSinceStart());
    if (!(now > LastTime + RepeatTime)) return;
    if (!(contact.relativeVelocity.Magnitude() > ImpactTreshold)) return;
    AudioManager::PlaySound(ImpactSound.Name, &GetTransform());
    LastTime = now;
}
