/*
 * Emits sprites from a box and lets them drift, recycling the oldest instead of creating without
 * end. Start may lay out a full life's trail at once, then books Emit, which books itself again
 * after each emission. The pool is kept in order of age, and Update moves the sprites in it.
 */
#include "ExternalShared/ui/effects/SpriteEmitter.h"

#include "Engine/core/Random.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/SpriteDrawer.h"

#include <algorithm>
#include <cmath>

bool SpriteEmitter::CallMethod(std::string_view method, const Engine::MethodArgument&) {
    if (method != "Emit") return false;
    Emit();
    return true;
}

void SpriteEmitter::Start() {
    if (!CanEmit()) return;
    if (PreWarm && LifeTime > 0.0f) {
        // Capped: a life of many thousand emissions is not a picture anyone sees whole.
        const int n = static_cast<int>(std::min(std::floor(LifeTime / EmissionRate), 10000.0f));
        // Oldest first, so the pool's front is the sprite that has flown furthest. LifeTime 1 and
        // EmissionRate 0.25 give n = 4 and five sprites, at 1, 0.75, 0.5, 0.25 and 0 seconds of
        // flight.
        for (int k = n; k >= 0; --k) {
            const Engine::Vector2 flown = EmissionDirection * (static_cast<float>(k) * EmissionRate);
            EmitAtPosition({flown.x, flown.y, 0.0f});
        }
    }
    CallLater("Emit", EmissionRate);
}

void SpriteEmitter::Emit() {
    if (!CanEmit()) return;
    EmitAtPosition(Engine::Vector3::Zero());
    CallLater("Emit", EmissionRate);
}

void SpriteEmitter::EmitAtPosition(const Engine::Vector3& offset) {
    // Destroyed sprites go first: they would count towards the limit, and the front is
    // dereferenced below without a check.
    std::erase_if(pool, [](const Engine::Ref<Engine::Transform>& each) { return each.Get() == nullptr; });
    if (!pool.empty() && LifeTime < static_cast<float>(pool.size()) * EmissionRate) {
        Engine::Ref<Engine::Transform> oldest = pool.front();
        pool.erase(pool.begin());
        pool.push_back(oldest);
        Place(*oldest.Get(), offset);
        return;
    }
    Engine::SceneObject* object = Engine::SceneObject::Create("sprite", GetTransform());
    auto* drawer = object->AddComponent<Engine::SpriteDrawer>(Sprite.Get());
    drawer->SetColor(StartColor);
    drawer->SetSortingOrder(SpriteSortOrder);
    Place(object->GetTransform(), offset);
    pool.emplace_back(&object->GetTransform());
}

void SpriteEmitter::Place(Engine::Transform& sprite, const Engine::Vector3& offset) const {
    const Engine::Vector3 drawn{Engine::Random::Range(0.0f, EmissionShapeSize.x),
                                Engine::Random::Range(0.0f, EmissionShapeSize.y),
                                Engine::Random::Range(0.0f, EmissionShapeSize.z)};
    // A size of 2 draws 0 to 2, so half minus drawn gives -1 to 1 about the centre.
    sprite.SetLocalPosition(EmissionShapeSize * 0.5f - drawn + offset);
}

void SpriteEmitter::Update() {
    const Engine::Vector2 step = EmissionDirection * Engine::Time::DeltaTime();
    for (const Engine::Ref<Engine::Transform>& each : pool) {
        if (Engine::Transform* sprite = each.Get())
            sprite->SetLocalPosition(sprite->LocalPosition() + Engine::Vector3{step.x, step.y, 0.0f});
    }
}
