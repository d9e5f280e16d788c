/*
 * Runs the pause button and the timer images of the in-game screen, whose fill follows the score
 * still to be had. Enabling and disabling switch the spawn and score listeners through Listen,
 * while the scene-change listener has its own flag and lasts from InitGUI to Release. A
 * possible-score event sets the fill, and a spawn or a score change empties it.
 */
#include "Scripts/screens/ingame/IngameGUI.h"

#include "Engine/ui/PushButton.h"
#include "ExternalShared/collections/math/MathfHelper.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/player/InputController.h"
#include "Scripts/scoring/ScoreController.h"
#include "Scripts/screens/ScreenParts.h"

namespace Quabb::UI {

void IngameGUI::RemapReferences(const Engine::CloneMap& map) {
    FadeableGUIBase<IngameGUI>::RemapReferences(map);
    for (Engine::Ref<Vexo::UI::RuntimeImage>& image : ActionbarTimerImages) image = map.Remap(image);
    PauseButton = map.Remap(PauseButton);
}

void IngameGUI::Awake() {
    FadeableGUIBase<IngameGUI>::Awake();
    if (Engine::PushButton* button = PauseButton.Get()) button->AddClickListener([this] { OnPauseButtonClick(); });
}

void IngameGUI::InitGUI(GameController* gameController) {
    gameC = gameController;
    // A repeated InitGUI replaces the controller but adds the listener once.
    if (!sceneListener_) EventQueue::BeforeSceneChangeListeners().Add(this);
    sceneListener_ = true;
}

void IngameGUI::Release() {
    if (sceneListener_) EventQueue::BeforeSceneChangeListeners().Remove(this);
    sceneListener_ = false;
}

void IngameGUI::Listen(bool on) {
    // Destruction usually follows a disable; the flag makes the second call do nothing.
    if (on == listening_) return;
    listening_ = on;
    if (on) {
        EventQueue::OnPlayerSpawnedListeners().Add(this);
        EventQueue::ScoreChangedListeners().Add(this);
        EventQueue::PossibleScoreChangedListeners().Add(this);
    } else {
        EventQueue::OnPlayerSpawnedListeners().Remove(this);
        EventQueue::ScoreChangedListeners().Remove(this);
        EventQueue::PossibleScoreChangedListeners().Remove(this);
    }
}

void IngameGUI::OnEnable() { Listen(true); }

void IngameGUI::OnDisable() {
    FadeableGUIBase<IngameGUI>::OnDisable();
    Listen(false);
}

// Disabling leaves the scene-change listener in place, so it is removed here, before the queue
// could call a destroyed object.
void IngameGUI::OnDestroyHook() {
    Listen(false);
    Release();
}

void IngameGUI::OnPauseButtonClick() {
    if (InputController::isPaused) return;
    Parts::PlayButtonSound();
    // Set first, so pause mode is already on for whatever ShowPauseGUI runs.
    GameState::IsPauseMode = true;
    AppController::ShowPauseGUI();
}

void IngameGUI::SetTimer(float amount) {
    // Fills two images at most; further entries are left alone and empty references skipped.
    for (std::size_t i = 0; i < ActionbarTimerImages.size() && i < 2; ++i)
        if (Vexo::UI::RuntimeImage* image = ActionbarTimerImages[i].Get()) image->fillAmount(amount);
}

void IngameGUI::OnBeforeSceneChange(int) { HideGUI(); }
void IngameGUI::OnPlayerSpawned(const Engine::Vector3&) { SetTimer(0.0f); }
void IngameGUI::OnScoreChanged(int) { SetTimer(0.0f); }
// The fill is the score's place between the bounds: with bounds 1 and 5, a score of 3 lies
// halfway. The casts keep integer division from cutting off the fraction.
void IngameGUI::OnPossibleChanged(int possibleScore) {
    SetTimer(Vexo::Helpers::MathfHelper::Percentage(static_cast<float>(possibleScore),
                                                    static_cast<float>(ScoreController::MinScore),
                                                    static_cast<float>(ScoreController::MaxScore)));
}

} // namespace Quabb::UI
