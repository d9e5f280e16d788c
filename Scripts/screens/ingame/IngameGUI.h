/*
 * Declares a fadeable in-game panel that hears of scene changes, player spawns and both score
 * events through four listener interfaces. Its scene references are remapped when the object is
 * cloned, while the controller pointer and the two flags start afresh in a copy.
 */
#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/screens/FadeableGUIBase.h"

#include <string_view>
#include <vector>

namespace Engine {
class PushButton;
}
namespace Quabb {
class GameController;
}

namespace Quabb::UI {

// The run's pause button and the gap timer (two fills showing how much of the current gap's
// score is still to be had).
class IngameGUI : public FadeableGUIBase<IngameGUI>,
                  public IBeforeSceneChangeListener,
                  public IOnPlayerSpawnedListener,
                  public IScoreChangedListener,
                  public IPossibleScoreChangedListener {
public:
    static constexpr std::string_view TypeName = "IngameGUI";

    // References like these need a line in RemapReferences, or a cloned panel would go on pointing
    // at its source's images and button.
    std::vector<Engine::Ref<Vexo::UI::RuntimeImage>> ActionbarTimerImages;
    Engine::Ref<Engine::PushButton> PauseButton;

    IngameGUI() = default;
    IngameGUI(const IngameGUI&) = default;

    void InitGUI(GameController* gameController);
    void Release();
    void OnPauseButtonClick();
    void SetTimer(float amount);

    void OnBeforeSceneChange(int buildIndex) override;
    void OnPlayerSpawned(const Engine::Vector3& spawnPosition) override;
    void OnScoreChanged(int score) override;
    void OnPossibleChanged(int possibleScore) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyHook() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void Listen(bool on);
    Engine::FreshOnCopy<GameController*> gameC;
    // A copied panel begins with this flag and the next at false, so it does not count its
    // source's listener registrations as its own.
    Engine::FreshOnCopy<bool> sceneListener_;
    Engine::FreshOnCopy<bool> listening_;
};

} // namespace Quabb::UI
