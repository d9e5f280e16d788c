#pragma once

#include "Engine/physics/ContactListener2D.h"
#include "ExternalShared/media/audio/SoundEntry.h"
#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"

// Plays its impact sound when a 2D collision of its object begins hard enough, at most once
// per repeat time.
class CollisionSound : public BaseBehaviour, public Engine::ContactListener2D {
public:
    SoundEntry ImpactSound;
    float ImpactTreshold = 0.0f;
    float RepeatTime = 0.0f;

    void CollisionEntered(const Engine::Contact2D& contact) override;
    float lastTime() const { return LastTime; }

private:
    float LastTime = 0.0f;
};
