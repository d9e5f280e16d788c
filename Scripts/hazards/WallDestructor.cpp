/*
 * Breaks a wall into flying pieces when a character that survives the contact runs into it, and
 * later puts it together again. DestructWall records each child's place, rotation and layer, gives
 * it a body and pushes it away from the character. Restore undoes this from savedStates, and is
 * reached from the timer, the player's death, the wall being disabled or a new burst. With no
 * saved states it does nothing, so these can come in any order.
 */
#include "Scripts/hazards/WallDestructor.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/physics/Body2D.h"
#include "Engine/physics/PhysicsWorld2D.h"
#include "Engine/physics/Shape2D.h"
#include "ExternalShared/collections/geometry/Rigidbody2DExtension.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "Scripts/app/Common.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/hazards/KillTrigger.h"
#include "Scripts/player/PlayerController.h"

#include <array>

namespace Quabb {

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<WallDestructor>> WallDestructor::CallbackMethods() {
    static const std::array<CallbackMethod<WallDestructor>, 1> methods = {
        CallbackMethod<WallDestructor>(&WallDestructor::ResetTimer, &WallDestructor::ResetTimerToken)};
    return methods;
}

void WallDestructor::Awake() {
    CallbackBehaviour::Awake();
    // Each piece gets a body on a burst: their storage is set aside once, when the wall is made,
    // so walls bursting close together find it ready.
    static std::vector<Engine::Transform*> pieces;
    cachedGameObject().GetComponentsInChildren<Engine::Transform>(true, pieces);
    // The search also returns the wall's own transform, which gets no body, hence one less.
    Engine::Body2D::KeepStorageFor(static_cast<int>(pieces.size()) - 1);
    pieces.clear();
}

void WallDestructor::OnEnable() {
    CallbackBehaviour::OnEnable();
    EventQueue::OnPlayerDiedListeners().Add(this);
    elapsedTime = 0.0f;
}

void WallDestructor::OnDisablePartial() {
    EventQueue::OnPlayerDiedListeners().Remove(this);
    // The timer may not get to finish on a disabled wall, so the pieces are put back now.
    Restore();
}

void WallDestructor::Restore() {
    if (savedStates) ResetStates(*savedStates);
}

void WallDestructor::TriggerEntered(Engine::Shape2D&, Engine::Shape2D& other) {
    PlayerController* character = CharacterOf(other);
    // True means that the wall killed the character, and then it stays whole.
    if (character == nullptr || character->DetectDeadState(PlatformTypes::Wall)) return;
    DestructWall(other.Owner().GetTransform().Position());
}

void WallDestructor::DestructWall(const Engine::Vector3& playerPosition) {
    // A wall still in pieces is put back before it bursts again.
    Restore();
    Engine::Transform& self = cachedTransform();
    const Engine::Vector3 centre = self.Position();
    // Kept: nothing below bursts another wall.
    static std::vector<Engine::Transform*> pieces;
    cachedGameObject().GetComponentsInChildren<Engine::Transform>(false, pieces);
    // The records of the last burst are filled again in place, so a wall that bursts again
    // and again allocates nothing once it has burst with its most pieces.
    std::vector<ObjectState> states = std::move(keptStates_);
    std::size_t count = 0;
    for (Engine::Transform* piece : pieces)
        count += piece != &self;
    // Restore has just handed the last burst's records back through keptStates_, so resizing to
    // the same count keeps them along with the storage of their component lists.
    states.resize(count);
    std::size_t next = 0;
    Engine::PhysicsWorld2D::IgnoreLayerPair(RubbleLayer, Layers::PLATFORM_LAYER);
    for (Engine::Transform* piece : pieces) {
        if (piece == &self) continue;
        ObjectState& state = states[next++];
        // A reused record still lists the bodies of the burst before, which are already destroyed.
        state.componentsToRemove.clear();
        state.isStatic = false;
        state.go = &piece->Owner();
        state.pos = piece->LocalPosition();
        state.rotation = piece->LocalRotation();
        state.layer = piece->Owner().Layer();
        piece->Owner().SetLayer(RubbleLayer);
        auto* body = piece->Owner().AddComponent<Engine::Body2D>();
        body->SetKind(Engine::BodyKind::Dynamic);
        state.componentsToRemove.emplace_back(body);
        Rigidbody2DExtension::AddExplosionForce(*body, ExplosionForce, playerPosition, ExplosionRadius);
        // Pieces below the character spin one way and the rest the other. With the character at y
        // 2, a piece at y 1 gets -1 and one at y 2 or 3 gets 1. The strength is the same for each
        // piece, as it is measured from the wall's centre.
        const float spin = piece->Position().y < playerPosition.y ? -1.0f : 1.0f;
        body->ApplyTorque(spin * Engine::Vector3::Distance(playerPosition, centre),
                          Engine::ForceKind::Impulse);
    }
    pieces.clear();
    // Stored before the timer starts and the listeners are told, so a Restore set off by either
    // finds the records.
    savedStates = std::move(states);
    elapsedTime = 0.0f;
    ResetTimerToken.Cancel();
    ResetTimerToken = CallbackManager::OnUpdate(this, MID_RESET_TIMER, /*unscaled*/ false);
    AudioManager::PlaySound("Assets/SFX/quabb_stonewall_break.wav", centre);
    EventQueue::NotifyOnWallDestroyed();
}

void WallDestructor::ResetTimer(float d) {
    elapsedTime += d;
    // Restore cancels this job through ResetStates, so the wall is put back once and the timer
    // does not run on.
    if (elapsedTime >= DestructSimulationDuration) Restore();
}

void WallDestructor::ResetStates(std::vector<ObjectState>& states) {
    ResetTimerToken.Cancel();
    for (ObjectState& state : states) {
        // The bodies go first, and at once: a body left on a piece could move it away from the
        // restored place, and DestructWall may add a new one straight after Restore.
        for (const Engine::Ref<Engine::Component>& component : state.componentsToRemove)
            Engine::DestroyNow(component);
        if (Engine::SceneObject* piece = state.go.Get()) {
            piece->GetTransform().SetLocalPosition(state.pos);
            piece->GetTransform().SetLocalRotation(state.rotation);
            piece->SetLayer(state.layer);
        }
    }
    // The records are moved out before the reset because states may refer to the vector inside
    // savedStates, which the reset destroys; after that line states must not be used.
    if (savedStates && &states == &*savedStates) keptStates_ = std::move(states);
    savedStates.reset();
}

void WallDestructor::OnPlayerDied(const Engine::Vector3&, PlatformTypes, PlayerForms) { Restore(); }

} // namespace Quabb
