#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/input/Input.h"
#include "Engine/objects/Behaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackInterfaces.h"
#include "ExternalShared/runtime/callbacks/JobCancellationToken.h"

#include <array>
#include <optional>
#include <vector>

namespace Quabb {

// Turns the device's touches into the game's pointer events, once per frame: a press when a
// touch begins, a move while it moves and a release when it ends, with whether the touch is
// over the interface. Silent while the game-wide input pause is set.
class InputController : public Engine::Behaviour, public CallbackManagement::ICallbackReceiver {
public:
    static constexpr int MID_CBUPDATE = 0;
    static constexpr int MAX_TOUCH_SIZE = 11;

    // The game-wide input pause: set during scene changes, the spawn fall, death and the
    // tutorial's freezes; the pause button and the action bar read it too.
    static inline bool isPaused = false;

    InputController() = default;
    InputController(const InputController&) = default;
    ~InputController() override;

    // The keys GetKeysDown would report.
    std::vector<Engine::Key> keyCodes;
    Engine::FreshOnCopy<bool> Initialized;

    void OnCallback(int methodID, float time) override;
    void CBUpdate();
    void ProcessInput();
    void Initialize() { Initialized = true; }
    void FreeTokens() { CBUpdateToken.Cancel(); }
    // Raises a key-down event for each listed key that went down this frame; answers no key.
    std::optional<Engine::Key> GetKeysDown();
    // Per touch index: whether that touch was over the interface when last seen.
    bool IsGUIHit(int index) const { return index >= 0 && index < MAX_TOUCH_SIZE && isGUIHit[index]; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Back to the start values as each game ends, so the next one starts clean.
    static void RestoreStartValues();
    static const bool restoresWithEachHost;

    Engine::FreshOnCopy<CallbackManagement::JobCancellationToken> CBUpdateToken;
    Engine::FreshOnCopy<bool> callbackDisabled;
    Engine::FreshOnCopy<std::array<bool, MAX_TOUCH_SIZE>> isGUIHit;
};

} // namespace Quabb
