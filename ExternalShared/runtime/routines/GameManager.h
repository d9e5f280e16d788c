#pragma once

#include "Engine/core/OrderedDictionary.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/BasicSingleton.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"
#include "ExternalShared/runtime/routines/Event.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// The framework's service for game time and level changes. Callers never set the engine's
// time scale themselves: they put factors under keys of their own into one table, and the
// scale is always the product of the table, so independent reasons to slow or stop time
// combine and each can be lifted alone. On top: pause and resume (optionally fading back to
// full speed on real time), a timed interpolation of one factor, slow motion, frame-time
// helpers that ignore the scale and small timer routines.
//
// Nearly everything is static; the instance exists only to receive the frame jobs of the
// resume fade and the factor interpolation. The level-loading operations (the request
// record and the start of the scene-change routine) join this class with the scene-change
// driver; the events they raise are already here.
class GameManager : public BasicSingleton<GameManager>, public CallbackManagement::ICallbackReceiver {
public:
    using Callback = std::function<void()>;
    using TimeCallback = std::function<void(float)>;
    using Factors = Engine::OrderedDictionary<int, float>;

    // Method ids of the frame-job callbacks.
    static constexpr int MID_LERP_TIME_INTERNAL = 0;
    static constexpr int MID_ON_LERP_TIME_END = 1;
    static constexpr int MID_SET_PAUSE_MODIFIER = 2;
    static constexpr int MID_ON_PAUSE_MODIFIER_END = 3;

    // ---- time-scale factors

    // Sets the key's factor (any value, 0 included), then updates the scale.
    static void AddTimeScaleModifier(int key, float value);
    static void ChangeTimeScaleModifier(int key, float value);
    // No effect for an absent key beyond updating the scale.
    static void RemoveTimeScaleModifier(int key);
    // Whether the key holds a factor and its value (0 when absent).
    static bool GetTimeScaleModifier(int key, bool& hasValue, float& value);
    // The product of all factors (1 for none).
    static float CurrentTimeScale();
    // Sets the engine's scale to mod times the product of all factors.
    static void UpdateTimeScale(float mod = 1.0f);
    static const Factors& TimeScaleModifiers();

    // ---- pause and frame time

    static bool IsPaused();
    // 0 while paused, else the engine's unscaled frame time.
    static float RealUnscaledDeltaTime();
    // The engine's time scale / 50.
    static float ConvertTimeScaleToFixeDeltaTime();
    // Stops time and raises OnPause; nothing while already paused, except that a running
    // resume fade is cancelled and time stopped again.
    static void Pause();
    // Lifts the pause at once (default) or lets it climb from 0 to full speed over `time`
    // real seconds; raises OnResume at once either way. Nothing while not paused.
    static void Resume(float time = -std::numeric_limits<float>::infinity());

    // Moves the factor of `id` from `from` to `to` over `delay` real seconds, then calls
    // onFinish; the factor stays at `to`. A new interpolation replaces the running one.
    static void LerpTimeModifier(int id, float from, float to, float delay, Callback onFinish = nullptr);

    // Slow motion: fades a factor from its current value (1 when none) to `scale` (kept in
    // 0..1) over `fadeDuration`, holds it until `duration` - `fadeDuration` has elapsed, fades
    // back to 1 and removes it; `action` gets the elapsed time, onFinish runs at the end.
    // Counts real time that stands still while paused. A new call replaces a running one.
    static void BulletTime(float scale, float fadeDuration, float duration, TimeCallback action = nullptr,
                           Callback onFinish = nullptr);
    // Fades in and stays; onFinish runs once the target is reached.
    static void BulletTime(float scale, float fadeDuration, TimeCallback action = nullptr,
                           Callback onFinish = nullptr);

    // Timer routines on the routine host; each call starts a new one. The last call passes
    // exactly the end value (duration, or 0 going backwards).
    static Engine::RoutineHandle FrameEnumerator(float duration, TimeCallback action = nullptr);
    static Engine::RoutineHandle ScaledFrameEnumerator(float duration, TimeCallback action = nullptr);
    static Engine::RoutineHandle BackwardFrameEnumerator(float duration, TimeCallback action = nullptr);

    // Stops a resume fade, empties the table and sets the scale to 1.
    static void SetDefault();

    // ---- level service

    // The housekeeping in the middle of a scene change: before-level-loaded event, an
    // optional save of the local storage, release of unreferenced resources, SetDefault.
    static void BetweenSceneLoad(bool saveStorageManager = false);
    // Raises OnBeforeLevelLoaded when it has handlers.
    static void HandleInterfaces();
    static void OnSceneUnloaded(int sceneIndex);
    static void OnSceneLoaded(int sceneIndex);
    static void OnSceneActivated(int buildIndex);
    // Start-up entry after the first scene: makes sure the static set-up has run.
    static void Init();

    // What BetweenSceneLoad calls to save the local storage; the storage installs it. Answers
    // whether the save succeeded. Default: nothing to save.
    static void SetStorageSaveAll(std::function<bool()> saveAll);

    // ---- level loading (a change runs through the loading scene; see GameManagerLevels)

    static void LoadLevel(int id);
    static void LoadLevel(const std::string& name);
    static void LoadLevel(const std::vector<int>& ids);
    static void LoadLevel(const std::vector<std::string>& names);
    static void LoadWithID(int id);
    static void LoadWithName(const std::string& name);
    static void LoadWithIDs(const std::vector<int>& ids);
    static void LoadWithNames(const std::vector<std::string>& names);
    static void ReloadLevel();
    static const std::optional<std::string>& NextScene();
    static int NextSceneID();
    static const std::optional<std::vector<std::string>>& NextScenes();
    static const std::optional<std::vector<int>>& NextScenesID();
    static bool IsMultiple();

    static Vexo::Event<>& OnPause();
    static Vexo::Event<>& OnResume();
    // Raised by every level load before the change starts.
    static Vexo::Event<>& OnLevelLoadStarted();
    static Vexo::Event<>& OnBeforeLevelLoaded();
    static Vexo::Event<int>& OnSceneUnloadedListeners();
    static Vexo::Event<int>& OnSceneLoadedListeners();
    static Vexo::Event<int>& OnSceneActivatedListeners();

    // ---- instance (the frame-job receiver)

    void OnCallback(int methodID, float time) override;
    void FreeTokens();

    CallbackManagement::JobCancellationToken LerpTimeInternalToken;
    CallbackManagement::JobCancellationToken SetPauseModifierToken;

private:
    friend class BasicSingleton<GameManager>;
    GameManager() = default;

    void LerpTimeInternal(float progress);
    void OnLerpTimeEnd();
    void SetPauseModifier(float progress);
    void OnPauseModifierEnd();

    static Engine::Routine BulletTimeRoutine(float scale, float fadeDuration, float duration,
                                             float startScale, TimeCallback action, Callback onFinish);
    static Engine::Routine FrameRoutine(float duration, TimeCallback action, bool scaled);
    static Engine::Routine BackwardFrameRoutine(float duration, TimeCallback action);
};
