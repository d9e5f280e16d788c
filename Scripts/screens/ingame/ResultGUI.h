#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "Scripts/screens/IGUI.h"

#include <string_view>

namespace Engine {
class Label;
class PushButton;
class SceneObject;
} // namespace Engine
namespace Vexo::UI {
class HerpElement;
}

namespace Quabb::UI {

// One star of the result panel, brought in with a sound.
class ResultStar : public Engine::Component {
public:
    static constexpr float MAX = 0.3f;
    Engine::Ref<Vexo::UI::HerpElement> Herp;

    ResultStar() = default;
    ResultStar(const ResultStar&) = default;

    void StartAnimation();
    void Setup();

protected:
    void RemapReferences(const Engine::CloneMap& map) override;
};

// The finished map's result: the stars fill one after another, the score counts up with a
// counter sound, a best-score marker, then a continue button back to the main menu.
class ResultGUI : public VexoSingleton<ResultGUI>, public IGUI {
public:
    static constexpr std::string_view TypeName = "ResultGUI";
    static constexpr std::string_view TemplatePath = "GUI/ResultGUI";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.LoadFromPrefab = true,
                                                                                 .PrefabName = TemplatePath};
    static constexpr float MAX = 0.5f;

    Engine::Ref<Vexo::UI::HerpElement> Herp;
    Engine::Ref<ResultStar> Star1;
    Engine::Ref<ResultStar> Star2;
    Engine::Ref<ResultStar> Star3;
    Engine::Ref<ResultStar> Star1Fill;
    Engine::Ref<ResultStar> Star2Fill;
    Engine::Ref<ResultStar> Star3Fill;
    Engine::Ref<Engine::Label> ScoreText;
    Engine::Ref<Engine::SceneObject> BestText;
    Engine::Ref<Vexo::UI::HerpElement> ContinueButton;
    Engine::Ref<Engine::PushButton> ContinuePush;

    ResultGUI() = default;
    ResultGUI(const ResultGUI&) = default;

    void Show() override;
    void Hide() override;
    void HideAll();
    void Initialize() { isInitialized = true; }
    bool IsInitialized() const { return isInitialized; }
    void OnContinueButton();
    // The scaled time at which the score count began; -1 before it.
    float CounterStartTime() const { return counterStart_; }

    void OnSingletonInitComplete() override;

protected:
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::Routine StartAnimation();
    Engine::Routine Wait(float seconds);

    Engine::FreshOnCopy<bool> isInitialized;
    Engine::FreshOnCopy<float, &Engine::WholeValue<float, -1>> counterStart_;
};

} // namespace Quabb::UI
