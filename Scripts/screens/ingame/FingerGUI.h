#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector2.h"
#include "Engine/objects/Ref.h"
#include "Engine/routines/Routine.h"
#include "ExternalShared/runtime/behaviours/VexoSingleton.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/player/PlayerForms.h"

#include <numbers>
#include <string_view>

namespace Engine {
class RectangleTransform;
}

namespace Quabb::UI {

class ActionbarGUIButtonBase;

// The finger that bobs over the action-bar button of the form to choose: the form assist's
// hint once the highlight is on, and the tutorial's pointer.
class FingerGUI : public VexoSingleton<FingerGUI>,
                  public IHighlightFormChangedListener,
                  public IOnPlayerFormChangedListener,
                  public IOnPlayerDiedListener,
                  public IBeforeSceneChangeListener {
public:
    static constexpr std::string_view TypeName = "FingerGUI";
    static constexpr std::string_view TemplatePath = "GUI/FingerGUI";
    static constexpr Vexo::Attributes::VexoSingletonAttribute SingletonAttribute{.LoadFromPrefab = true,
                                                                                 .PrefabName = TemplatePath};
    // Units the finger moves up from its anchor at the top of a bob.
    static constexpr float kBobHeight = 100.0f;

    Engine::FreshOnCopy<Engine::Vector2> internalPosition;
    // The finger; its anchors are the point it shows.
    Engine::Ref<Engine::RectangleTransform> RT;
    static inline float multiplier = std::numbers::pi_v<float> / 2.0f;

    FingerGUI() = default;
    FingerGUI(const FingerGUI&) = default;

    // Listens to the assist's hints, form changes and deaths (story maps).
    void Initialize();
    void Release();
    // x and y are fractions of the screen.
    void Show(float x, float y);
    void Hide();
    ActionbarGUIButtonBase* nextButton() const { return nextButton_.Get(); }
    PlayerForms currentForm() const { return currentForm_; }

    void OnSingletonInitComplete() override;
    void OnHighlightFormChanged(bool shouldBeVisible, const BufferedList<PlayerForms>& nextForm) override;
    void OnPlayerFormChanged(PlayerForms previousForm, PlayerForms newForm, bool needAnimation) override;
    void OnPlayerDied(const Engine::Vector3& deathPosition, PlatformTypes platform,
                      PlayerForms form) override;
    void OnBeforeSceneChange(int buildIndex) override;

protected:
    void RemapReferences(const Engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    Engine::Routine Bob();

    Engine::FreshOnCopy<Engine::Ref<ActionbarGUIButtonBase>> nextButton_;
    Engine::FreshOnCopy<PlayerForms, PlayerForms::None> currentForm_;
    Engine::FreshOnCopy<bool> sceneListener_;
};

} // namespace Quabb::UI
