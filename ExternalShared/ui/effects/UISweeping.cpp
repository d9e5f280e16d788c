/*
 * Lets an object drift between random points around its first local position. OnEnable starts the
 * Sweep routine and OnDisable stops it; the routine picks a point, eases towards it for a while
 * and then picks another, without waiting to arrive.
 */
#include "ExternalShared/ui/effects/UISweeping.h"

#include "Engine/core/Math.h"
#include "Engine/core/Random.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/Transform.h"

void UISweeping::Awake() {
    VexoBehaviour::Awake();
    const Engine::Vector3& position = GetTransform().LocalPosition();
    initPos = {position.x, position.y};
}

void UISweeping::OnEnable() {
    VexoBehaviour::OnEnable();
    running = StartRoutine(Sweep());
}

void UISweeping::OnDisable() {
    if (running) StopRoutine(running);
    running = {};
    VexoBehaviour::OnDisable();
}

Engine::Routine UISweeping::Sweep() {
    // Kept across targets, so a new target bends the movement instead of stopping it.
    Engine::Vector2 velocity{};
    const float speed = Speed * Engine::Random::Range(0.9f, 1.1f);
    // A speed of 0 would never reach a target; it stands still instead of dividing by zero.
    const float smoothing = speed > 0.0f ? 1.0f / speed : 1.0f;
    for (;;) {
        t = 0.0f;
        endPos = initPos + Engine::Vector2{Engine::Random::Range(-Radius, Radius), Engine::Random::Range(-Radius, Radius)};
        // At Speed 3 the drawn speed is 2.7 to 3.3, so a target lasts about 0.30 to 0.37 seconds.
        while (t < 1.0f) {
            const float dt = Engine::Time::DeltaTime();
            const Engine::Vector3& local = GetTransform().LocalPosition();
            const Engine::Vector2 next =
                Engine::Math::SmoothDamp(Engine::Vector2{local.x, local.y}, endPos, velocity, smoothing, 1.0f, dt);
            GetTransform().SetLocalPosition({next.x, next.y, 0.0f});
            t += dt * speed;
            co_await Engine::NextFrame{};
        }
    }
}
