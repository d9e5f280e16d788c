#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"
#include "Engine/objects/Ref.h"
#include "Engine/render/LineDrawer.h"
#include "Engine/render/ParticleEmitter.h"
#include "ExternalShared/collections/BufferedList.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/platforms/PlatformTypes.h"
#include "Scripts/player/PlayerForms.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace Quabb {

class GameController;
class Platform;
class PlatformData;
class PlayerAnimatorController;
class PlayerSpeedController;

// The character of a played map: runs along the map's platform list at the current speed,
// jumps each gap on an arc of height 1, changes form in the air, lands or dies by the collision
// matrix, spawns, revives, restarts and finishes. Every timed step is a scheduler job; every
// other game part follows it through the event hub. Also the home of the matrix queries.
class PlayerController
    : public CallbackManagement::CallbackBehaviour<PlayerController, VexoSingleton<PlayerController>>,
      public IOnActionBarButtonPressedListener,
      public IOnKeyDownListener,
      public IOnPlayerJumpTimeChangedListener,
      public ILeftLastPlatformListener {
public:
    static constexpr std::string_view TypeName = "PlayerController";
    static constexpr std::string_view TemplatePath = "Other/Player";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.LoadFromPrefab = true,
                                                                                 .PrefabName = TemplatePath};

    static constexpr int MID_SHOW_PAUSE_DELAYED = 0;
    static constexpr int MID_INITIAL_FALLING_ANIMATION = 1;
    static constexpr int MID_START_PLAYER_MOVEMENT = 2;
    static constexpr int MID_UPDATE_MOVEMENT = 3;
    static constexpr int MID_FINISH_ANIMATION = 4;
    static constexpr int MID_ON_FINISH_ANIMATION_FINISH = 5;
    static constexpr float MAPOBJECT_ACTIVITY_DISTANCE = 15.0f;
    static constexpr float MAP_FINISH_DURATION = 1.5f;
    static constexpr float DURATION_SPAWN = 3.0f;

    // The number of forms; every query looks at the bits 0 .. PlayerFormLength - 1.
    static constexpr int PlayerFormLength = PlayerFormCount;

    CallbackManagement::JobCancellationToken ShowPauseToken;
    CallbackManagement::JobCancellationToken SpawnFallToken;
    CallbackManagement::JobCancellationToken MovementToken;
    CallbackManagement::JobCancellationToken FinishToken;

    Engine::FreshOnCopy<float> currentPlayerSpeed;
    Engine::FreshOnCopy<int> deathCounter;
    Engine::FreshOnCopy<Engine::Vector3> startAnimationStartPosition;
    Engine::FreshOnCopy<Engine::Vector3> startAnimationEndPosition;
    Engine::FreshOnCopy<float> timeOflanding;
    Engine::FreshOnCopy<float> TotalTime;
    Engine::FreshOnCopy<PlayerForms, PlayerForms::None> currentPlayerForm;

    Engine::FreshOnCopy<std::vector<Engine::Ref<Engine::ParticleEmitter>>> particleSystems;
    // The tunnel drawn behind the character while it digs in Mole form.
    Engine::Ref<Engine::LineDrawer> MinefieldBackgroundMask;
    // The tunnel dug on the platform before, still in sight after a jump.
    Engine::LineDrawer* PreviousTunnel() const { return previousTunnel.Get(); }
    // The accessory groups: group i is shown when the saved accessory index is i.
    static constexpr int AccessoryGroupCount = 6;
    std::vector<Engine::Ref<Engine::SceneObject>> Accessory0;
    std::vector<Engine::Ref<Engine::SceneObject>> Accessory1;
    std::vector<Engine::Ref<Engine::SceneObject>> Accessory2;
    std::vector<Engine::Ref<Engine::SceneObject>> Accessory3;
    std::vector<Engine::Ref<Engine::SceneObject>> Accessory4;
    std::vector<Engine::Ref<Engine::SceneObject>> Accessory5;
    std::vector<Engine::Ref<Engine::SceneObject>>& AccessoryGroup(int index);

    PlayerController() = default;
    PlayerController(const PlayerController&) = default;
    void RemapReferences(const Engine::CloneMap& map) override;

    void Init(GameController* gameController);
    bool IsInitialized() const { return isInitialized; }
    void SpawnPlayerAtStart() { SpawnPlayer(0.0f, 0); }
    void SpawnPlayer(float totaltime, int platformIndex);
    void KillPlayer(bool withRestartButton, PlatformTypes deathType);
    // Kills with cause `platformType` when the current form may not stand on it; whether the
    // character is dead afterwards.
    bool DetectDeadState(PlatformTypes platformType);
    void SetForm(PlayerForms formToSet, bool needEffect);
    // The finish: once per spawn, and never for a dead character.
    void OnFinishReached();
    void StartPlayerMovement();

    bool isDead() const { return _isDead; }
    bool isLanded() const { return _isLanded; }
    void isLanded(bool value);
    bool HasFinished() const { return finished; }
    // Touch input is held during the spawn fall and while dead; no form is chosen then.
    bool IsInputPaused() const { return inputPaused; }
    int currentPlatformIndex() const { return _currentPlatformIndex; }
    void currentPlatformIndex(int value);
    PlayerSpeedController* SpeedController() const;
    PlayerAnimatorController* AnimatorController() const;
    // The platform at `index` of the map's list, or none.
    static Platform* PlatformAt(int index);

    void OnActionBarButtonPressed(PlayerForms form, int buttonIndex) override;
    void OnKeyDown(Engine::Key key) override;
    void OnPlayerJumpTimeChanged(float percentile) override;
    void OnLeftLastPlatform() override;

    static std::span<const CallbackManagement::CallbackMethod<PlayerController>> CallbackMethods();

    // ---- the collision matrix
    // Whether `form` may stand on `kind` in the loaded matrix.
    static bool MayStand(PlatformTypes kind, PlayerForms form);
    static bool MayStand(const PlatformData& data, PlatformTypes kind, PlayerForms form);
    // The lowest form the kind accepts (bit 0, `None`, is tested first); `Humanoid` when it
    // accepts none.
    static PlayerForms GetFirstSuitablePlayerform(PlatformTypes platformType);
    static PlayerForms GetFirstSuitablePlayerform(const PlatformData& data, PlatformTypes platformType);
    // The buffer holds the kind's lowest accepted form, or nothing when it accepts none.
    static void GetFirstSuitablePlayerForms(PlatformTypes platformType, BufferedList<PlayerForms>& buffer);
    // For each kind in order, its lowest accepted form not yet in the buffer: at most one form
    // per kind and no form twice.
    static void GetFirstSuitablePlayerForms(const BufferedList<PlatformTypes>& platformTypes,
                                            BufferedList<PlayerForms>& buffer);
    static void GetFirstSuitablePlayerForms(const PlatformData& data,
                                            const BufferedList<PlatformTypes>& platformTypes,
                                            BufferedList<PlayerForms>& buffer);

protected:
    void VexoAwake() override;
    void OnEnable() override;
    void OnDisablePartial() override;

private:
    void ShowPauseDelayed();
    void SpawnFallStep(float progress);
    void MovementStep(float dt);
    void FinishStep();
    void Nothing() {}

    void StartSpawnFall();
    // Places the character `totalTime` along the list from the current platform, with the
    // index, landing and left-platform events; the position event when `notify`.
    void SetPosition(float totalTime, bool notify);
    // The distance from the current spot to just inside the next platform, when `distance`
    // would carry the character past that platform's end (a long frame); else false.
    bool WouldSkipNextPlatform(float distance, float& toLanding) const;
    Engine::Vector3 Jump(const Engine::Vector3& start, const Engine::Vector3& end, float& remainder);
    void SetDead(bool value);
    void SetTrailEmission(bool on);
    void ApplyAccessories();
    // Digging: the tunnel follows a mole along the ground only; each platform gets its own line,
    // so no line crosses the air of a jump.
    void DigTunnel();
    void StartNewTunnel();
    void EndOfDeath();
    void GasStage();
    static const char* DeathSoundOf(PlatformTypes cause);

    Engine::FreshOnCopy<GameController*> gameC;
    Engine::FreshOnCopy<Engine::Ref<PlayerSpeedController>> PSC;
    Engine::FreshOnCopy<Engine::Ref<PlayerAnimatorController>> animController;
    Engine::FreshOnCopy<Engine::Ref<Engine::LineDrawer>> previousTunnel;
    Engine::FreshOnCopy<bool> isInitialized;
    Engine::FreshOnCopy<bool> _isDead;
    Engine::FreshOnCopy<bool> _isLanded;
    Engine::FreshOnCopy<bool> finished;
    Engine::FreshOnCopy<bool> restartAfterDeath;
    Engine::FreshOnCopy<bool> trailEmitting;
    Engine::FreshOnCopy<bool> inputPaused;
    Engine::FreshOnCopy<int> _currentPlatformIndex;
};

} // namespace Quabb
