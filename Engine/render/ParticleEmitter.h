#pragma once

#include "Engine/core/Color.h"
#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Engine/render/Drawer.h"

#include <vector>

namespace Engine {

// Particles flying from the object: emitted at a rate while it plays (for `duration` seconds,
// again and again when looping), each living `startLifetime` seconds, moving at `startSpeed`
// in a random direction within `spread` degrees of the object's up, pulled by `gravity`, and
// drawn as square quads of `startSize` with the material's texture, fading out as they age.
// Runs on scaled time unless told otherwise; Simulate advances it by hand.
class ParticleEmitter : public Drawer {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float lifetime;
    };

    ParticleEmitter() = default;
    ParticleEmitter(const ParticleEmitter&) = default;

    // Settings.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float rateOverTime = 10.0f;
    float spread = 25.0f;
    Vector3 gravity{0.0f, 0.0f, 0.0f};
    int maxParticles = 1000;
    // Particles keep their world place when the object moves (else they move with it).
    bool worldSpace = true;
    bool unscaledTime = false;

    // Starts (or resumes) playing; a stopped system starts from time 0.
    void Play(bool withChildren = true);
    // Stops emitting; with `clear` the living particles go too.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Emits `count` particles at once, playing or not (up to the maximum).
    void Emit(int count);
    // Advances by `seconds`; with `restart` from time 0 with no particles first.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);

    bool EmissionEnabled() const { return emission_; }
    void SetEmissionEnabled(bool enabled) { emission_ = enabled; }
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return paused_; }
    // Playing and still emitting (within its duration or looping).
    bool IsEmitting() const;
    // Emitting or with particles alive.
    bool IsAlive() const { return IsEmitting() || !particles_.empty(); }
    float Time() const { return time_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }

protected:
    void Awake() override;
    void Update() override;
    void BuildGeometry(DrawGeometry& out) override;

private:
    void Step(float seconds);
    void Spawn();
    template <class Call> void ForEach(bool withChildren, Call&& call);

    FreshOnCopy<std::vector<Particle>> particles_;
    FreshOnCopy<bool> playing_;
    FreshOnCopy<bool> paused_;
    bool emission_ = true;
    FreshOnCopy<float> time_;
    FreshOnCopy<float> owed_;
};

} // namespace Engine
