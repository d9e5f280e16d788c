#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Ref.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/screens/FadeableGUIBase.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace Engine {
class Label;
}
namespace Quabb {
class GameController;
}

namespace Quabb::UI {

// A story map's score board: the level, the stored best, the running score in a fixed field of
// digit cells (leading zeros dimmed), the score still possible in the current gap, and the
// second and third star.
class ScoreGUI : public FadeableGUIBase<ScoreGUI>,
                 public IBeforeSceneChangeListener,
                 public IScoreChangedListener,
                 public IPossibleScoreChangedListener,
                 public IStarCountChangedListener {
public:
    static constexpr std::string_view TypeName = "ScoreGUI";

    Engine::Ref<Engine::Label> LevelText;
    Engine::Ref<Engine::Label> BestText;
    Engine::Ref<Engine::Label> MaxText;
    Engine::Ref<Engine::Label> ActiveText;
    Engine::Ref<Engine::Label> InactiveText;
    Engine::Ref<Engine::Label> CurrentScoreText;
    std::vector<Engine::Ref<Vexo::UI::RuntimeImage>> Stars;

    ScoreGUI() = default;
    ScoreGUI(const ScoreGUI&) = default;

    void InitGUI(GameController* gameController);
    void Release();
    void InitializeMaxGUI(int max);

    int maxCharCount() const { return maxCharCount_; }
    float widthForCharacter() const { return widthForCharacter_; }

    void OnBeforeSceneChange(int buildIndex) override;
    void OnScoreChanged(int score) override;
    void OnPossibleChanged(int possibleScore) override;
    void OnStarCountChanged(int starCount) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyHook() override;
    void OnBeforeShow() override;
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    void Listen(bool on);
    static void SetWidth(Engine::Label* label, float width);
    // Star `index` shows the earned or the empty picture.
    void ShowStar(std::size_t index, bool on);

    Engine::FreshOnCopy<GameController*> gameC;
    Engine::FreshOnCopy<int, 1> maxCharCount_;
    Engine::FreshOnCopy<int> currentActiveCharCount;
    Engine::FreshOnCopy<float> widthForCharacter_;
    Engine::FreshOnCopy<bool> sceneListener_;
    Engine::FreshOnCopy<bool> listening_;
};

} // namespace Quabb::UI
