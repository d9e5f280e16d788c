#pragma once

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
    ProgressbarGUI(const ProgressbarGUI& other);

    void InitGUI(GameController* gameController);
    void Release();
    float startOfMapX() const { return startOfMapX_; }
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

    float startOfMapX_ = 0.0f;
    float endOfMapX_ = 0.0f;
    bool endlessMode = false;
    int lastScore = -1;
};

} // namespace Quabb::UI
