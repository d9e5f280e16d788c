/*
 * Declares a fadeable panel that follows the player's position and keeps the range and mode it
 * measures against. InitGUI fills these values, and the position and spawn handlers read them
 * afterwards. The widget references are remapped on cloning, while the run state starts afresh in
 * a copy.
 */
#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/screens/FadeableGUIBase.h"

#include <string_view>

namespace Engine {
class Label;
class SceneObject;
} // namespace Engine
namespace Vexo::UI {
class ProgressBar;
}
namespace Quabb {
class GameController;
}

namespace Quabb::UI {

// How far the run has come: a bar from the start to the end of a story map, or the travelled
// and the best distance of an endless run.
class ProgressbarGUI : public FadeableGUIBase<ProgressbarGUI>,
                       public IBeforeSceneChangeListener,
                       public IOnPlayerPositionChangedListener,
                       public IOnPlayerSpawnedListener {
public:
    static constexpr std::string_view TypeName = "ProgressbarGUI";

    Engine::Ref<Engine::SceneObject> ProgressbarGO;
    Engine::Ref<Vexo::UI::RuntimeImage> ProgressBar;
    Engine::Ref<Vexo::UI::ProgressBar> ProgressBarPoint;
    Engine::Ref<Engine::Label> TravelledDistance;
    Engine::Ref<Engine::Label> BestDistanceText;

    ProgressbarGUI() = default;
    ProgressbarGUI(const ProgressbarGUI&) = default;

    void InitGUI(GameController* gameController);
    void Release();
    float startOfMapX() const { return startOfMapX_; }
    // Stays 0 in an endless run and on a map without platforms, so 0 here means there is no length
    // to measure.
    float endOfMapX() const { return endOfMapX_; }

    void OnBeforeSceneChange(int buildIndex) override;
    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;
    void OnPlayerSpawned(const Engine::Vector3& spawnPosition) override;

protected:
    void OnEnable() override;
    void OnDestroyHook() override;
    void OnBeforeHide() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void ShowBest();
    void RemoveListeners();

    Engine::FreshOnCopy<float> startOfMapX_;
    Engine::FreshOnCopy<float> endOfMapX_;
    // Taken once in InitGUI, so the handlers keep to the mode whose widgets were switched on.
    Engine::FreshOnCopy<bool> endlessMode;
    // The last score written to the label; -1 means none yet, also in a fresh copy.
    Engine::FreshOnCopy<int, -1> lastScore;
};

} // namespace Quabb::UI
