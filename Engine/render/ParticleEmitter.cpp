/*
 * Runs a particle system on the processor: Update passes the frame's time to Step, which ages and
 * moves the living particles, then works out how many new ones are due and calls Spawn for each.
 * BuildGeometry turns the living particles into quads. The playback calls only change flags,
 * clocks and the particle list, for this emitter or for those found from its owner through
 * ForEach, and Simulate runs Step directly.
 */
#include "Engine/render/ParticleEmitter.h"

#include "Engine/core/Math.h"
#include "Engine/core/Random.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

template <class Call> void ParticleEmitter::ForEach(bool withChildren, Call&& call) {
    if (!withChildren) {
        call(*this);
        return;
    }
    // The emitters below are found into a kept list (a list of its own when a call reaches
    // here again), so playing and stopping allocate nothing.
    static std::vector<ParticleEmitter*> kept;
    static bool inUse = false;
    std::vector<ParticleEmitter*> own;
    // A nested call must not refill the list an outer call is still looping over, so it takes its
    // own.
    std::vector<ParticleEmitter*>& emitters = inUse ? own : kept;
    const bool outer = !inUse;
    inUse = true;
    Owner().GetComponentsInChildren<ParticleEmitter>(true, emitters);
    for (ParticleEmitter* emitter : emitters)
        call(*emitter);
    emitters.clear();
    // Only the outermost call frees the kept list; a nested one doing so would let a later nested
    // call overwrite it mid-loop.
    if (outer) inUse = false;
}

void ParticleEmitter::Awake() {
    particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
    // Drawing buffers made now, with the object, not on its first frames in view.
    GeometryBuffer().ReserveQuads(static_cast<std::size_t>(std::clamp(maxParticles, 0, 512)));
    // Starts this emitter alone, so the playOnAwake of emitters below is left to decide for them.
    if (playOnAwake) Play(false);
}

bool ParticleEmitter::IsEmitting() const {
    return playing_ && !paused_ && emission_ && (loop || time_ < duration);
}

void ParticleEmitter::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleEmitter& e) {
        // Resuming from a pause, or calling Play while playing, keeps the clock and the fraction
        // of a particle owed.
        if (!e.playing_) {
            e.time_ = 0.0f;
            e.owed_ = 0.0f;
        }
        e.playing_ = true;
        e.paused_ = false;
    });
}

void ParticleEmitter::Stop(bool withChildren, bool clear) {
    ForEach(withChildren, [clear](ParticleEmitter& e) {
        e.playing_ = false;
        e.paused_ = false;
        if (clear) e.particles_.clear();
    });
}

void ParticleEmitter::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleEmitter& e) { e.particles_.clear(); });
}

void ParticleEmitter::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleEmitter& e) {
        if (e.playing_) e.paused_ = true;
    });
}

void ParticleEmitter::Emit(int count) {
    // A count of zero or less emits nothing, and Spawn drops those beyond maxParticles.
    for (int i = 0; i < count; ++i)
        Spawn();
}

void ParticleEmitter::Simulate(float seconds, bool withChildren, bool restart) {
    ForEach(withChildren, [seconds, restart](ParticleEmitter& e) {
        if (restart) {
            e.particles_.clear();
            e.time_ = 0.0f;
            e.owed_ = 0.0f;
        }
        // The emitter is left playing, so later updates carry on from the simulated time.
        e.playing_ = true;
        e.paused_ = false;
        e.Step(seconds);
    });
}

void ParticleEmitter::Spawn() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    const Transform& t = GetTransform();
    // A direction within `spread` degrees of up, in the object's space.
    const float angle = Random::Range(-spread, spread) * Math::DegreesToRadians;
    // Angle 0 is straight up, (0, 1, 0), and a positive angle leans towards negative x. The fan
    // stays in the object's xy plane.
    Vector3 direction{-std::sin(angle), std::cos(angle), 0.0f};
    Vector3 position = Vector3::Zero();
    // Otherwise both stay in the object's space and BuildGeometry maps them when drawing; gravity
    // then acts along the object's axes too.
    if (worldSpace) {
        direction = t.ToWorldDirection(direction);
        position = t.Position();
    }
    // Speed and lifetime are fixed at birth, so changing those settings affects new particles
    // only.
    particles_.push_back({position, direction * startSpeed, 0.0f, startLifetime});
}

void ParticleEmitter::Step(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
    // Ageing first, so a particle emitted this step lives its whole life.
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, so removal is cheap but order is not kept. The
            // index stays put so that the moved particle is aged in this step too.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        ++i;
    }
    // A stopped emitter gets this far, so its remaining particles live out their time while no new
    // ones are emitted.
    if (!playing_ || paused_) return;
    const float before = time_;
    time_ += seconds;
    if (emission_ && rateOverTime > 0.0f) {
        float emitting = seconds;
        // Counts only the part of the step inside the duration: from 4.5, a 1 second step with
        // duration 5 emits for 0.5 seconds. Beyond the end the difference is negative and becomes
        // 0.
        if (!loop) emitting = std::max(0.0f, std::min(time_.Value(), duration) - before);
        owed_ += emitting * rateOverTime;
        // The fraction carries over: at rate 10, a step of 0.25 owes 2.5, spawns two and leaves
        // 0.5, so the next spawns three. The debt is paid even when Spawn is at the maximum, so no
        // burst builds up.
        while (owed_ >= 1.0f) {
            owed_ -= 1.0f;
            Spawn();
        }
    }
    // Wrapping keeps the overshoot: 5.5 with duration 5 becomes 0.5.
    if (loop && duration > 0.0f && time_ >= duration) time_ = Math::Repeat(time_, duration);
    // A one-shot emitter counts as playing until its last particle is gone; the next Play then
    // starts from time 0.
    if (!loop && time_ >= duration && particles_.empty()) playing_ = false;
}

void ParticleEmitter::Update() { Step(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void ParticleEmitter::BuildGeometry(DrawGeometry& out) {
    if (particles_.empty()) return;
    // Room for as many as this emitter holds at most (within reason), reserved once, so an
    // emitter that comes into view does not grow its buffers frame after frame.
    out.ReserveQuads(static_cast<std::size_t>(std::max(std::min(maxParticles, 512), static_cast<int>(particles_.size()))));
    const Matrix4x4 toWorld = worldSpace ? Matrix4x4::Identity() : LocalToWorldMatrix(GetTransform());
    // Size and colour are read at draw time, so changing them affects living particles at once.
    const float half = startSize * 0.5f;
    const Vector2 uvs[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (const Particle& p : particles_) {
        // Only the centre is mapped; the corners are offset along the world axes, so the object's
        // rotation and scale do not turn or resize the quads.
        const Vector3 c = toWorld.MapPointAffine(p.position);
        const Vector3 corners[4] = {{c.x - half, c.y - half, c.z},
                                    {c.x + half, c.y - half, c.z},
                                    {c.x + half, c.y + half, c.z},
                                    {c.x - half, c.y + half, c.z}};
        // Alpha falls in a straight line: at age 1 of 4 it is 0.75 of the start alpha. The test
        // avoids dividing by a zero lifetime.
        const float left = p.lifetime > 0.0f ? 1.0f - p.age / p.lifetime : 0.0f;
        out.AddQuad(corners, uvs, ToColor32(startColor.WithAlpha(startColor.a * left)));
    }
}

} // namespace Engine
