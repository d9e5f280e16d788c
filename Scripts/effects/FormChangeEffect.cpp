/*
 * Takes an effect object from the pool, attaches it to a parent, plays its clip and polls until
 * the clip ends, then gives the object back. Spawn keeps the polling job in animRun, and the
 * scheduler reaches Check through the table from CallbackMethods, whose entry at position 0
 * matches MID_CHECK.
 */
#include "Scripts/effects/FormChangeEffect.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "ExternalShared/runtime/pools/management/ObjectPool.h"
#include "ExternalShared/runtime/pools/management/PooledObjects.h"

#include <array>
#include <utility>

namespace Quabb {

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<FormChangeEffect>> FormChangeEffect::CallbackMethods() {
    static const std::array<CallbackMethod<FormChangeEffect>, 1> methods = {
        CallbackMethod<FormChangeEffect>(&FormChangeEffect::Check, &FormChangeEffect::animRun)};
    return methods;
}

void FormChangeEffect::RemapReferences(const Engine::CloneMap& map) {
    CallbackBehaviour::RemapReferences(map);
    anim = map.Remap(anim);
}

FormChangeEffect* FormChangeEffect::Spawn(Engine::Transform* parent) {
    auto* effect = PoolManagement::ObjectPool::Spawn<FormChangeEffect>(TemplatePath, Engine::Vector3{});
    if (effect == nullptr) return nullptr;
    Engine::Transform& transform = effect->GetTransform();
    transform.SetParent(parent, false);
    transform.SetLocalPosition({});
    if (Engine::ClipAnimation* player = effect->anim.Get()) player->Play();
    // A reused object can still carry the token of its last use, so that job is cancelled before
    // the token is overwritten.
    effect->animRun.Cancel();
    // An every-frame job first runs on the next frame.
    effect->animRun = CallbackManager::OnUpdate(effect, MID_CHECK, false, false, CallbackManager::RUNNER_TYPE_UPDATE);
    return effect;
}

void FormChangeEffect::Check() {
    const Engine::ClipAnimation* player = anim.Get();
    // Without a player the check falls through, so the effect despawns at its first check instead
    // of staying out.
    if (player != nullptr && player->IsPlaying()) return;
    animRun.Cancel();
    // Emptying po before Despawn makes a second call find null, so one spawn is returned once.
    if (const std::shared_ptr<PoolManagement::PooledObjectBase> handle = std::exchange(po.Value(), nullptr)) {
        handle->Despawn(true);
    }
}

} // namespace Quabb
