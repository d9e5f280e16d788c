/*
 * Runs the character's life: spawning, moving over the platforms, changing form, dying and
 * finishing. TotalTime is the distance covered since the start of the current platform; each
 * movement step adds to it, and SetPosition walks the platform list from the current index to turn
 * it into a place on a platform or in a jump. Landing moves the index on, restarts TotalTime and
 * tests the form against the platform, which can lead to KillPlayer. The end of the death effect
 * then leads to a respawn or the pause screen. The dead and paused states are shared with
 * InputController through its static flag.
 */
#include "Scripts/player/PlayerController.h"
#include "Scripts/player/InputController.h"

#include "Engine/core/Math.h"
#include "Engine/core/Random.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "ExternalShared/collections/RandomExtension.h"
#include "ExternalShared/collections/text/IntExtension.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "Scripts/app/AdManager.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/PlatformData.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/effects/DeathEffectController.h"
#include "Scripts/effects/FormChangeEffect.h"
#include "Scripts/endless/EndlessMapGenerator.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/platforms/Platform.h"
#include "Scripts/player/PlayerAnimatorController.h"
#include "Scripts/player/PlayerSpeedController.h"
#include "Scripts/screens/ingame/ActionbarGUI.h"
#include "Scripts/screens/ingame/HudPanels.h"
#include "Scripts/screens/ingame/IngameGUI.h"
#include "Scripts/screens/ingame/ProgressbarGUI.h"
#include "Scripts/screens/ingame/ResultGUI.h"
#include "Scripts/screens/ingame/ScoreGUI.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Quabb {

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

namespace {

// PlatformData must be loaded before any method that takes no data argument looks up a mask.
const PlatformData& Loaded() { return *Loader<PlatformData>::Instance(); }

bool Contains(const BufferedList<PlayerForms>& list, PlayerForms form) {
    for (int i = 0; i < list.Length; ++i)
        if (list.Buffer[i] == form) return true;
    return false;
}

// The lowest accepted form of `mask` that `skip` does not hold; None's bit counts too.
bool FirstAccepted(int mask, const BufferedList<PlayerForms>* skip, PlayerForms& form) {
    // Bit n of the mask stands for the form with value n, and low bits win. Mask 6 has bits 1 and
    // 2, so it gives form 1, or form 2 when skip already holds form 1. Without a match, form keeps
    // the caller's value.
    for (int bit = 0; bit < PlayerController::PlayerFormLength; ++bit) {
        if (!Vexo::Extensions::IntExtension::HasBit(mask, bit)) continue;
        const auto candidate = static_cast<PlayerForms>(bit);
        if (skip != nullptr && Contains(*skip, candidate)) continue;
        form = candidate;
        return true;
    }
    return false;
}

} // namespace

bool PlayerController::MayStand(PlatformTypes kind, PlayerForms form) {
    return MayStand(Loaded(), kind, form);
}

// A platform accepts a form when the bit numbered by the form's value is set in the platform's
// mask.
bool PlayerController::MayStand(const PlatformData& data, PlatformTypes kind, PlayerForms form) {
    return Vexo::Extensions::IntExtension::HasBit(data.MaskOf(kind), static_cast<int>(form));
}

PlayerForms PlayerController::GetFirstSuitablePlayerform(PlatformTypes platformType) {
    return GetFirstSuitablePlayerform(Loaded(), platformType);
}

PlayerForms PlayerController::GetFirstSuitablePlayerform(const PlatformData& data,
                                                         PlatformTypes platformType) {
    // Humanoid is the answer when the mask accepts no form.
    PlayerForms form = PlayerForms::Humanoid;
    FirstAccepted(data.MaskOf(platformType), nullptr, form);
    return form;
}

// The buffer ends up with one form, or empty when the platform accepts none.
void PlayerController::GetFirstSuitablePlayerForms(PlatformTypes platformType,
                                                   BufferedList<PlayerForms>& buffer) {
    buffer.Clear();
    PlayerForms form = PlayerForms::None;
    if (FirstAccepted(Loaded().MaskOf(platformType), nullptr, form)) buffer.Add(form);
}

void PlayerController::GetFirstSuitablePlayerForms(const BufferedList<PlatformTypes>& platformTypes,
                                                   BufferedList<PlayerForms>& buffer) {
    GetFirstSuitablePlayerForms(Loaded(), platformTypes, buffer);
}

void PlayerController::GetFirstSuitablePlayerForms(const PlatformData& data,
                                                   const BufferedList<PlatformTypes>& platformTypes,
                                                   BufferedList<PlayerForms>& buffer) {
    buffer.Clear();
    for (int i = 0; i < platformTypes.Length; ++i) {
        PlayerForms form = PlayerForms::None;
        // The buffer being filled is also the skip list, so a form is added only once. Two
        // platforms with mask 6 give forms 1 and 2; masks 6 and 2 give only form 1, since the
        // second platform has nothing new to add. The result can therefore be shorter than the
        // list of platforms.
        if (FirstAccepted(data.MaskOf(platformTypes.Buffer[i]), &buffer, form)) buffer.Add(form);
    }
}

// ---- the character

namespace {

// How far past a platform's start a long frame's sub-step lands, so the landing test runs.
constexpr float kLandingReach = 1.0f / 1024.0f;

// Landing on these two kinds skips the form test in isLanded.
bool IsHazardKind(PlatformTypes kind) {
    return kind == PlatformTypes::Minefield || kind == PlatformTypes::Turretfield;
}

} // namespace

// Swaps the tunnel line and all accessory references for the ones the clone map gives, so a copied
// character works with its own objects.
void PlayerController::RemapReferences(const Engine::CloneMap& map) {
    CallbackBehaviour::RemapReferences(map);
    MinefieldBackgroundMask = map.Remap(MinefieldBackgroundMask);
    for (int i = 0; i < AccessoryGroupCount; ++i)
        for (Engine::Ref<Engine::SceneObject>& object : AccessoryGroup(i))
            object = map.Remap(object);
}

// The index must lie from 0 to AccessoryGroupCount - 1, as it is used directly on the array.
std::vector<Engine::Ref<Engine::SceneObject>>& PlayerController::AccessoryGroup(int index) {
    std::array<std::vector<Engine::Ref<Engine::SceneObject>>*, AccessoryGroupCount> groups = {
        &Accessory0, &Accessory1, &Accessory2, &Accessory3, &Accessory4, &Accessory5};
    return *groups[static_cast<std::size_t>(index)];
}

// Shows the group with the chosen index and hides the others; an index that matches no group hides
// them all.
void PlayerController::ApplyAccessories() {
    const int chosen = QuabbDataController::AccessoriesIndex();
    for (int i = 0; i < AccessoryGroupCount; ++i)
        for (const Engine::Ref<Engine::SceneObject>& ref : AccessoryGroup(i))
            if (Engine::SceneObject* object = ref.Get()) object->SetActive(chosen == i);
}

std::span<const CallbackMethod<PlayerController>> PlayerController::CallbackMethods() {
    static const std::array<CallbackMethod<PlayerController>, 6> methods = {
        CallbackMethod<PlayerController>(&PlayerController::ShowPauseDelayed,
                                         &PlayerController::ShowPauseToken),
        CallbackMethod<PlayerController>(&PlayerController::SpawnFallStep, &PlayerController::SpawnFallToken),
        CallbackMethod<PlayerController>(&PlayerController::StartPlayerMovement),
        CallbackMethod<PlayerController>(&PlayerController::MovementStep, &PlayerController::MovementToken),
        CallbackMethod<PlayerController>(&PlayerController::FinishStep, &PlayerController::FinishToken),
        CallbackMethod<PlayerController>(&PlayerController::Nothing)};
    return methods;
}

void PlayerController::VexoAwake() {
    CallbackBehaviour::VexoAwake();
    PSC = cachedGameObject().GetComponent<PlayerSpeedController>();
    animController = cachedGameObject().GetComponent<PlayerAnimatorController>();
    // A line drawer other than the one in use becomes the spare that StartNewTunnel swaps in. If
    // there are several, the last one found is kept.
    for (Engine::LineDrawer* line : cachedGameObject().GetComponentsInChildren<Engine::LineDrawer>(true))
        if (line != MinefieldBackgroundMask.Get()) previousTunnel = line;
}

void PlayerController::DigTunnel() {
    // Called at the end of each movement step, but only a landed mole leaves a trace.
    if (currentPlayerForm != PlayerForms::Mole || !_isLanded) return;
    Engine::LineDrawer* tunnel = MinefieldBackgroundMask.Get();
    if (tunnel == nullptr) return;
    Engine::Vector3 point = cachedTransform().Position() + Engine::Vector3(0.0f, 0.35f, 0.0f);
    // Where the mole comes up at the ends, the line stays under the surface instead of
    // sticking out of it.
    if (const Platform* platform = PlatformAt(_currentPlatformIndex)) {
        const float length = platform->EndOfPlatform.x - platform->StartOfPlatform.x;
        // t is the share of the platform's width already covered, and a platform without width
        // counts as its start.
        const float t = length > 0.0f ? (point.x - platform->StartOfPlatform.x) / length : 0.0f;
        const float surface =
            platform->StartOfPlatform.y + (platform->EndOfPlatform.y - platform->StartOfPlatform.y) * t;
        point.y = std::min(point.y, surface - tunnel->StartWidth() * 0.5f);
    }
    tunnel->AddPosition(point);
}

void PlayerController::StartNewTunnel() {
    Engine::LineDrawer* current = MinefieldBackgroundMask.Get();
    // An empty line is kept in use, so landing without having dug does not wipe the tunnel before
    // it.
    if (current == nullptr || current->PositionCount() == 0) return;
    // The two lines trade places: the tunnel just dug stays visible while the older one is emptied
    // for the next. With no spare, the single line is emptied and used again.
    if (Engine::LineDrawer* spare = previousTunnel.Get()) {
        spare->SetPositionCount(0);
        MinefieldBackgroundMask = spare;
        previousTunnel = current;
    } else {
        current->SetPositionCount(0);
    }
}

PlayerSpeedController* PlayerController::SpeedController() const { return PSC.Get(); }
PlayerAnimatorController* PlayerController::AnimatorController() const { return animController.Get(); }

// Null covers both an index outside the list and an entry whose platform is gone, so callers need
// just one check.
Platform* PlayerController::PlatformAt(int index) {
    const BufferedList<Engine::Ref<Platform>>& list = MapController::PlatformList();
    if (index < 0 || index >= list.Length) return nullptr;
    return list.Buffer[index].Get();
}

void PlayerController::Init(GameController* gameController) {
    gameC = gameController;
    if (PlayerAnimatorController* anim = animController.Get()) anim->Init(this);
    if (PlayerSpeedController* speed = PSC.Get()) speed->Init(this);
    // OnEnable starts movement only once this is set.
    isInitialized = true;
}

void PlayerController::OnEnable() {
    CallbackBehaviour::OnEnable();
    EventQueue::OnActionBarButtonPressedListeners().Add(this);
    EventQueue::OnKeyDownListeners().Add(this);
    EventQueue::OnPlayerJumpTimeChangedListeners().Add(this);
    EventQueue::LeftLastPlatformListeners().Add(this);
    // A character switched off mid-run goes on moving.
    if (isInitialized && !MovementToken.IsRunning() && !finished && !SpawnFallToken.IsRunning())
        MovementToken = CallbackManager::OnUpdate(this, MID_UPDATE_MOVEMENT, /*unscaled*/ false);
    // Collected anew on each enabling, so no emitter is listed twice. The kept trail state is then
    // applied to the new list.
    particleSystems.clear();
    for (Engine::ParticleEmitter* system :
         cachedGameObject().GetComponentsInChildren<Engine::ParticleEmitter>(true))
        particleSystems.emplace_back(system);
    SetTrailEmission(trailEmitting);
    ApplyAccessories();
}

// Mirrors the four registrations in OnEnable; a listener added there has to be removed here.
void PlayerController::OnDisablePartial() {
    EventQueue::OnActionBarButtonPressedListeners().Remove(this);
    EventQueue::OnKeyDownListeners().Remove(this);
    EventQueue::OnPlayerJumpTimeChangedListeners().Remove(this);
    EventQueue::LeftLastPlatformListeners().Remove(this);
}

// Listeners are told on each call, even when the index stays the same.
void PlayerController::currentPlatformIndex(int value) {
    _currentPlatformIndex = value;
    EventQueue::NotifyOnCurrentPlatformIndexChanged(value);
}

// Being dead and having input paused are set together, so SetDead(false) also lifts a pause.
// StartSpawnFall has to set its own pause after it.
void PlayerController::SetDead(bool value) {
    inputPaused = value;
    InputController::isPaused = value;
    _isDead = value;
}

void PlayerController::SetTrailEmission(bool on) {
    // Remembered so that OnEnable can apply it to the emitters it collects.
    trailEmitting = on;
    for (const Engine::Ref<Engine::ParticleEmitter>& ref : particleSystems)
        if (Engine::ParticleEmitter* system = ref.Get()) system->SetEmissionEnabled(on);
}

// ---- spawn

void PlayerController::SpawnPlayer(float totaltime, int platformIndex) {
    // A death still playing out must not reach the new life (a gas stage would take its form).
    for (DeathEffectController* effect :
         cachedGameObject().GetComponentsInChildren<DeathEffectController>(true))
        effect->Cancel();
    // Has to come before the placing below, because SetPosition starts its walk at this index.
    currentPlatformIndex(platformIndex);
    TotalTime = totaltime;
    finished = false;
    FinishToken.Cancel();
    if (PlayerSpeedController* speed = PSC.Get()) speed->StopPlayer(-1.0f);
    // Undoes the frozen or sped-up animation that a death may have left.
    if (PlayerAnimatorController* anim = animController.Get()) anim->SetAnimationSpeedMult(1.0f);
    // An endless run starts again from its start platform; a revive goes on with the run it
    // left, whose platforms are still in place.
    if (GameState::IsEndlessMode && platformIndex == 0) EndlessMapGenerator::Instance()->StartNewMap();
    if (Engine::LineDrawer* tunnel = MinefieldBackgroundMask.Get()) tunnel->SetPositionCount(0);
    if (Engine::LineDrawer* tunnel = previousTunnel.Get()) tunnel->SetPositionCount(0);
    // The character must be alive again before it is placed and landed: a dead one reaches no
    // platform and is not given its trail back.
    SetDead(false);
    const Platform* platform = PlatformAt(_currentPlatformIndex);
    const PlatformTypes kind = platform != nullptr ? platform->PlatformType : PlatformTypes::Standard;
    // The form is picked from the platform's own mask, so the landing test that follows finds it
    // accepted where the mask accepts any form. The change effect is left out at platform 0.
    SetForm(GetFirstSuitablePlayerform(kind), platformIndex != 0);
    // A step of no time puts the character at TotalTime without moving it on. The spawn event and
    // the spawn fall below both read that position.
    MovementStep(0.0f);
    EventQueue::NotifyOnPlayerSpawned(cachedTransform().Position());
    // A start at platform 0 drops in from above, while a spawn at a later platform runs at once.
    if (platformIndex == 0) {
        StartSpawnFall();
    } else {
        StartPlayerMovement();
    }
}

void PlayerController::StartSpawnFall() {
    inputPaused = true;
    InputController::isPaused = true;
    // Goes straight to the animator controller and not through the EventQueue, so only the pose
    // changes.
    if (PlayerAnimatorController* anim = animController.Get()) anim->SetFlyingState();
    isLanded(false);
    // Movement has to rest during the fall, or its steps would put the character back on the
    // ground.
    MovementToken.Cancel();
    startAnimationEndPosition = cachedTransform().Position();
    // The fall begins 3 units above the place already computed and ends exactly there; at progress
    // 0.5 it is 1.5 units up.
    startAnimationStartPosition = startAnimationEndPosition + Engine::Vector3(0.0f, 3.0f, 0.0f);
    cachedTransform().SetPosition(startAnimationStartPosition);
    SpawnFallToken.Cancel();
    SpawnFallToken = CallbackManager::PeriodicCallback(
        this, MID_INITIAL_FALLING_ANIMATION, MID_START_PLAYER_MOVEMENT, DURATION_SPAWN, /*unscaled*/ false);
}

void PlayerController::SpawnFallStep(float progress) {
    cachedTransform().SetPosition(
        Engine::Vector3::LerpUnbounded(startAnimationStartPosition, startAnimationEndPosition, progress));
}

// Reached at the end of the spawn fall and directly from a spawn at a later platform. Input is
// released before isLanded runs, because a failed form test there pauses it again through SetDead.
void PlayerController::StartPlayerMovement() {
    inputPaused = false;
    InputController::isPaused = false;
    isLanded(true);
    // After a death the movement job may still be running, and a second one would move the
    // character twice per frame.
    if (!MovementToken.IsRunning())
        MovementToken = CallbackManager::OnUpdate(this, MID_UPDATE_MOVEMENT, /*unscaled*/ false);
}

void PlayerController::ShowPauseDelayed() { AppController::ShowPauseGUI(); }

// ---- movement

bool PlayerController::WouldSkipNextPlatform(float distance, float& toLanding) const {
    const Platform* current = PlatformAt(_currentPlatformIndex);
    if (current == nullptr) return false;
    const BufferedList<Engine::Ref<Platform>>& list = MapController::PlatformList();
    const Platform* next = nullptr;
    for (int i = _currentPlatformIndex + 1; i < list.Length && next == nullptr; ++i) {
        // Walls are passed over here just as in SetPosition, so both agree on which platform is
        // next.
        const Platform* candidate = list.Buffer[i].Get();
        if (candidate != nullptr && candidate->PlatformType != PlatformTypes::Wall) next = candidate;
    }
    if (next == nullptr) return false;
    // The current platform's width plus the gap, less the distance already covered. With platforms
    // from 0 to 10 and 12 to 15 and TotalTime 9, the next start is 3 away and its end 6. A step of
    // 5 needs no split, but a step of 7 is split just past 3.
    const float toNextStart = (current->EndOfPlatform.x - current->StartOfPlatform.x) +
                              (next->StartOfPlatform.x - current->EndOfPlatform.x) - TotalTime;
    const float toNextEnd = toNextStart + (next->EndOfPlatform.x - next->StartOfPlatform.x);
    // A negative start distance means that this start already lies behind the character.
    if (toNextStart < 0.0f || distance <= toNextEnd) return false;
    toLanding = toNextStart + kLandingReach;
    return true;
}

void PlayerController::MovementStep(float dt) {
    float distance = currentPlayerSpeed * dt;
    // A long frame must not carry a living character over a platform without its landing
    // test: it lands on each platform in turn, then runs the rest.
    float toLanding = 0.0f;
    // The landing test may kill the character, which ends the loop; the distance left over then
    // carries it on without landings.
    while (!_isDead && distance > 0.0f && WouldSkipNextPlatform(distance, toLanding)) {
        TotalTime += toLanding;
        distance -= toLanding;
        const int before = _currentPlatformIndex;
        // Places reached on the way are not announced; only the final position of the step is.
        SetPosition(TotalTime, false);
        // With no landing the index stays put, and trying again could loop forever.
        if (_currentPlatformIndex == before) break;
    }
    TotalTime += distance;
    SetPosition(TotalTime, true);
    DigTunnel();
}

Engine::Vector3 PlayerController::Jump(const Engine::Vector3& start, const Engine::Vector3& end,
                                       float& remainder) {
    const float span = end.x - start.x;
    // The whole gap is used up and the rest is left for the platform beyond. A remainder equal to
    // the gap leaves 0, which SetPosition still treats as in the air, so a landing needs slightly
    // more than the gap.
    if (remainder >= span) {
        remainder -= span;
        return end;
    }
    // The remainder is above 0 when SetPosition calls this and smaller than the gap here, so the
    // gap cannot be 0.
    const float t = remainder / span;
    remainder = 0.0f;
    Engine::Vector3 position = Engine::Vector3::LerpUnbounded(start, end, t);
    // Adds an arc to the straight line between the platforms. With a gap of 2 and 0.5 covered, t
    // is 0.25 and the lift about 0.71; the peak is 1 at halfway.
    position.y += std::sin(t * std::numbers::pi_v<float>);
    EventQueue::NotifyOnPlayerJumpTimeChanged(t);
    return position;
}

void PlayerController::SetPosition(float totalTime, bool notify) {
    float remainder = totalTime;
    Engine::Vector3 position;
    const Platform* previous = nullptr;
    const BufferedList<Engine::Ref<Platform>>& list = MapController::PlatformList();
    // Each platform and gap takes its share of the remainder until none is left. With platforms
    // from 0 to 10 and 12 to 15, a total of 13 leaves 3 after the first and 1 after the gap, so
    // the character stands 1 into the second.
    for (int i = _currentPlatformIndex; i < list.Length; ++i) {
        Platform* platform = list.Buffer[i].Get();
        // Since previous is not changed by a wall, the jump spans from the platform before it to
        // the one after it.
        if (platform == nullptr || platform->PlatformType == PlatformTypes::Wall) continue;
        float afterJump = remainder;
        if (previous != nullptr) {
            position = Jump(previous->EndOfPlatform, platform->StartOfPlatform, remainder);
            afterJump = remainder;
            if (afterJump <= 0.0f) {
                // _isLanded is still true only on the first step in the air, so leaving is
                // announced once per jump.
                if (_isLanded) EventQueue::NotifyOnLeftPlatform(_currentPlatformIndex);
                isLanded(false);
                break;
            }
        }
        position = platform->Move(remainder);
        if (remainder <= 0.0f) {
            // A dead character slides on without reaching anything: no index, no landing.
            if (i != _currentPlatformIndex && !_isDead) {
                // The index and TotalTime are set before isLanded, which looks up the platform by
                // that index and stores TotalTime as the landing point.
                currentPlatformIndex(i);
                TotalTime = afterJump;
                isLanded(true);
            }
            break;
        }
        previous = platform;
    }
    cachedTransform().SetPosition(position);
    if (notify) EventQueue::NotifyOnPlayerPositionChanged(position);
}

void PlayerController::isLanded(bool value) {
    if (value) {
        timeOflanding = TotalTime;
        // Each landing begins a new line, so tunnels of different platforms are not joined across
        // the gap.
        StartNewTunnel();
        // Despite its name this belongs to the landing: it ends the running sound and plays the
        // form's landing sound.
        if (PlayerAnimatorController* anim = animController.Get()) anim->OnJumpEvent();
        // A negative jump time tells the listeners, this class among them, that the jump is over.
        EventQueue::NotifyOnPlayerJumpTimeChanged(-1.0f);
        const Platform* platform = PlatformAt(_currentPlatformIndex);
        const PlatformTypes kind = platform != nullptr ? platform->PlatformType : PlatformTypes::Standard;
        if (!IsHazardKind(kind)) DetectDeadState(kind);
    }
    // The form test above may just have killed the character, and a dead one must keep its trail
    // off.
    if (!_isDead) SetTrailEmission(value);
    _isLanded = value;
    EventQueue::NotifyOnLandedStateChangedListener(value);
}

// ---- forms

void PlayerController::SetForm(PlayerForms formToSet, bool needEffect) {
    // Setting the same form again gives no effect, sound or event.
    if (formToSet == currentPlayerForm) return;
    // None gets neither effect nor sound even when asked for, but needEffect is still passed on to
    // the listeners.
    if (formToSet != PlayerForms::None && needEffect) {
        FormChangeEffect::Spawn(&cachedTransform());
        AudioManager::PlaySound("Assets/SFX/quabb_change_01.wav", cachedTransform().Position());
    }
    const PlayerForms previous = currentPlayerForm;
    // Stored before the event, so a listener that reads the current form already sees the new one.
    currentPlayerForm = formToSet;
    EventQueue::NotifyOnPlayerFormChanged(previous, formToSet, needEffect);
}

void PlayerController::OnActionBarButtonPressed(PlayerForms form, int) {
    // The player can change form only in the air, while alive and with input open.
    if (_isDead || _isLanded || inputPaused) return;
    SetForm(form, true);
}

void PlayerController::OnLeftLastPlatform() { SetForm(PlayerForms::Humanoid, true); }

void PlayerController::OnKeyDown(Engine::Key key) {
    // This key ends the map by the same path as the finish, with the same checks.
    if (key == Engine::Key::C) OnFinishReached();
}

void PlayerController::OnPlayerJumpTimeChanged(float percentile) {
    // Only the negative value sent on landing passes. It arrives before the form test, so a
    // character about to fail that test can still laugh, at a chance of 20 percent.
    if (percentile >= 0.0f || _isDead) return;
    if (RandomExtension::Percentage(20.0f))
        AudioManager::PlaySound("Assets/SFX/quabb_ha-ha.wav", cachedTransform().Position());
}

// ---- death

bool PlayerController::DetectDeadState(PlatformTypes platformType) {
    if (_isDead) return true;
    // KillPlayer sets _isDead, so the value returned below already includes a death caused here.
    if (!MayStand(platformType, currentPlayerForm)) KillPlayer(false, platformType);
    return _isDead;
}

// Null means that KillPlayer plays no sound for this cause; kinds not listed share the standard
// one.
const char* PlayerController::DeathSoundOf(PlatformTypes cause) {
    switch (cause) {
    case PlatformTypes::None:
    case PlatformTypes::Web:
    case PlatformTypes::ElectricField:
    case PlatformTypes::GasField:
        return nullptr;
    case PlatformTypes::Water:
        return "Assets/SFX/quabb_death_water.wav";
    case PlatformTypes::Ventillator:
    case PlatformTypes::Turretfield:
        return "Assets/SFX/quabb_death_explode.wav";
    case PlatformTypes::Ice:
        return "Assets/SFX/quabb_death_freezing.wav";
    case PlatformTypes::Minefield:
        return "Assets/SFX/mine_explosion.wav";
    default:
        return "Assets/SFX/quabb_death_std_and_wall.wav";
    }
}

void PlayerController::KillPlayer(bool withRestartButton, PlatformTypes deathType) {
    if (_isDead) return;
    // Kept now because some causes set the form to None below, while the death event reports the
    // form the character died in.
    const PlayerForms form = currentPlayerForm;
    // Comes before isLanded(false), which leaves the trail alone once the character is dead.
    SetDead(true);
    isLanded(false);
    PlayerAnimatorController* anim = animController.Get();
    if (anim != nullptr) anim->StopRunSound();
    const Engine::Vector3 position = cachedTransform().Position();
    if (Engine::Random::Range(1, 101) >= 50) AudioManager::PlaySound("Assets/SFX/quabb_scream.wav", position);
    SetTrailEmission(false);
    GameState::IsFirstDeath = AdManager::IsRewardVideoReadyToShow();

    // A restart by button dies as if by Ventillator, and it neither counts as a death nor lowers
    // the difficulty value.
    PlatformTypes cause = PlatformTypes::Ventillator;
    if (!withRestartButton) {
        ++deathCounter;
        QuabbDataController::DifficultyBalancer(QuabbDataController::DifficultyBalancer() - 1);
        cause = deathType;
    }
    // Read by EndOfDeath, when the effect is over, to choose between a respawn and the pause
    // screen.
    restartAfterDeath = withRestartButton;
    if (const char* sound = DeathSoundOf(cause)) AudioManager::PlaySound(sound, position);

    // The callback runs later and holds a Ref instead of this, so it does nothing when the
    // character is gone by then.
    Engine::Ref<PlayerController> self(this);
    const bool gas = cause == PlatformTypes::GasField;
    DeathEffectController* effect =
        DeathEffectController::Spawn(position, cause, &cachedTransform(), [self, gas] {
            PlayerController* player = self.Get();
            if (player == nullptr) return;
            if (gas) {
                player->GasStage();
            } else {
                player->EndOfDeath();
            }
        });
    const float length = effect->AnimationLength;

    PlayerSpeedController* speed = PSC.Get();
    // The four named causes leave the form's model visible and change its animation, with stop
    // values tied to the effect's length where the stop is not immediate. An effect of 2 s gives 1
    // for gas and web and 0.5 for the electric field. Other causes hide the model at once.
    switch (cause) {
    case PlatformTypes::GasField:
        if (anim != nullptr) anim->SetAnimationSpeedMult(3.0f);
        if (speed != nullptr) speed->StopPlayer(length * 0.5f);
        break;
    case PlatformTypes::Ice:
        // A multiplier of 0 disables the animator, which holds the pose as it is.
        if (anim != nullptr) anim->SetAnimationSpeedMult(0.0f);
        if (speed != nullptr) speed->StopPlayer(0.0f);
        break;
    case PlatformTypes::Web:
        // Slows from normal speed to a frozen pose over half the effect; no receiver is needed at
        // the end.
        if (anim != nullptr) anim->SetAnimationSpeedMult(1.0f, 0.0f, length * 0.5f, nullptr, 0);
        if (speed != nullptr) speed->StopPlayer(length * 0.5f);
        break;
    case PlatformTypes::ElectricField:
        if (anim != nullptr) anim->SetAnimationSpeedMult(5.0f);
        if (speed != nullptr) speed->StopPlayer(length * 0.25f);
        break;
    default:
        SetForm(PlayerForms::None, true);
        if (speed != nullptr) speed->StopPlayer(0.0f);
        break;
    }
    EventQueue::NotifyOnPlayerDied(position, cause, form);
}

void PlayerController::GasStage() {
    // The gas death left the model visible, so it is hidden here as the second effect begins. Only
    // the end of that effect leads to EndOfDeath.
    SetForm(PlayerForms::None, true);
    Engine::Ref<PlayerController> self(this);
    DeathEffectController::Spawn(cachedTransform().Position(), PlatformTypes::Ventillator, &cachedTransform(),
                                 [self] {
                                     if (PlayerController* player = self.Get()) player->EndOfDeath();
                                 });
}

void PlayerController::EndOfDeath() {
    if (restartAfterDeath) {
        // Cleared before the respawn, so the next death starts without it.
        restartAfterDeath = false;
        SpawnPlayer(0.0f, 0);
        return;
    }
    AppController::ShowPauseGUI();
}

// ---- finish

void PlayerController::OnFinishReached() {
    // Only a living character that has not finished yet: a dead one still slides, and the
    // finish must end the map once.
    if (_isDead || finished) return;
    // Besides blocking a second finish, this keeps OnEnable from starting movement again.
    finished = true;
    GameState::IsInGame = false;
    AudioManager::PlaySound("Assets/SFX/win.wav", cachedTransform().Position());
    // Each counted death has lowered the value by 1, so a finish after two deaths comes out 1
    // higher, while after three the loss of 3 remains.
    if (deathCounter <= 2)
        QuabbDataController::DifficultyBalancer(QuabbDataController::DifficultyBalancer() + 3);
    UI::HidePanel<UI::ScoreGUI>();
    UI::HidePanel<UI::IngameGUI>();
    UI::HidePanel<UI::ActionbarGUI>();
    UI::HidePanel<UI::ProgressbarGUI>();
    // Otherwise the movement steps would overwrite the height that FinishStep adds.
    MovementToken.Cancel();
    // It floats up from the finish: no dust from its feet while it is in the air.
    SetTrailEmission(false);
    if (PlayerAnimatorController* anim = animController.Get()) anim->SetFlyingState();
    FinishToken.Cancel();
    FinishToken = CallbackManager::PeriodicCallback(
        this, MID_FINISH_ANIMATION, MID_ON_FINISH_ANIMATION_FINISH, MAP_FINISH_DURATION, /*unscaled*/ false);
    UI::ResultGUI::Instance()->Show();
    EventQueue::NotifyOnLevelEnded(AppController::CurrentLevel, true);
}

void PlayerController::FinishStep() {
    Engine::Vector3 position = cachedTransform().Position();
    // Rises at 2 units per second by frame time and needs no progress value, so it builds on
    // wherever the character was at the finish.
    position.y += 2.0f * Engine::Time::DeltaTime();
    cachedTransform().SetPosition(position);
}

} // namespace Quabb
