/*
 * Shows a run's progress in one of two ways, chosen in InitGUI from the endless flag. A story run
 * turns the player's x into a fraction of the map's length, while an endless run turns it into a
 * score next to the stored best. Position events drive both, so InitGUI must have set the mode and
 * the map's end before they mean anything. Hiding, releasing and destroying all drop the listeners
 * through one method.
 */
#include "Scripts/screens/ingame/ProgressbarGUI.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/ui/Label.h"
#include "ExternalShared/collections/text/FastString.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/ui/widgets/ProgressBar.h"
#include "Scripts/app/GameState.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/endless/EndlessModeController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/platforms/Platform.h"

#include <string>

namespace Quabb::UI {

void ProgressbarGUI::RemapReferences(const Engine::CloneMap& map) {
    FadeableGUIBase<ProgressbarGUI>::RemapReferences(map);
    ProgressbarGO = map.Remap(ProgressbarGO);
    ProgressBar = map.Remap(ProgressBar);
    ProgressBarPoint = map.Remap(ProgressBarPoint);
    TravelledDistance = map.Remap(TravelledDistance);
    BestDistanceText = map.Remap(BestDistanceText);
}

void ProgressbarGUI::InitGUI(GameController*) {
    EventQueue::BeforeSceneChangeListeners().Add(this);
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
    endlessMode = GameState::IsEndlessMode;
    // The bar and the two distance labels exclude each other: exactly one group is switched on for
    // the mode.
    if (Engine::SceneObject* bar = ProgressbarGO.Get()) bar->SetActive(!endlessMode);
    if (Engine::Label* label = TravelledDistance.Get()) label->Owner().SetActive(endlessMode);
    if (Engine::Label* label = BestDistanceText.Get()) label->Owner().SetActive(endlessMode);
    if (Vexo::UI::RuntimeImage* bar = ProgressBar.Get()) bar->fillAmount(0.0f);
    startOfMapX_ = 0.0f;
    endOfMapX_ = 0.0f;
    if (endlessMode) {
        ShowBest();
    } else {
        // A map may have no platforms at all: the bar then stays empty.
        const BufferedList<Engine::Ref<Platform>>& list = MapController::PlatformList();
        // Length marks the used part of the buffer, so the last platform is at Length - 1. Its end
        // becomes the map's end.
        if (list.Length > 0) {
            if (const Platform* last = list.Buffer[list.Length - 1].Get()) endOfMapX_ = last->EndOfPlatform.x;
        }
    }
    if (Vexo::UI::ProgressBar* point = ProgressBarPoint.Get()) point->Percentage(0.0f);
    // No score has been written yet; with -1 here, even a first score of 0 differs and reaches the
    // label.
    lastScore = -1;
}

void ProgressbarGUI::ShowBest() {
    if (Engine::Label* label = BestDistanceText.Get())
        label->SetText("Best: " + std::to_string(QuabbDataController::EndlessBestScore()));
}

// Several paths lead here, so it can run more than once for the same panel.
void ProgressbarGUI::RemoveListeners() {
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    EventQueue::BeforeSceneChangeListeners().Remove(this);
    EventQueue::OnPlayerSpawnedListeners().Remove(this);
}

void ProgressbarGUI::Release() { RemoveListeners(); }

// Hiding removes these two listeners, so they are added again whenever the panel is enabled.
void ProgressbarGUI::OnEnable() {
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
    EventQueue::OnPlayerSpawnedListeners().Add(this);
}

void ProgressbarGUI::OnDestroyHook() { RemoveListeners(); }
void ProgressbarGUI::OnBeforeHide() { RemoveListeners(); }
void ProgressbarGUI::OnBeforeSceneChange(int) { HideGUI(); }

void ProgressbarGUI::OnPlayerPositionChanged(const Engine::Vector3& newPosition) {
    if (endlessMode) {
        const int score = EndlessModeController::ConvertToScore(newPosition.x);
        // Many positions give the same whole score; the text is formatted again only when that
        // score changes.
        if (score == lastScore) return;
        lastScore = score;
        if (Engine::Label* label = TravelledDistance.Get())
            label->SetText(Vexo::FastString::Format(LanguageManager::Get("score"), score));
        return;
    }
    // With a start of 0 and an end of 200, x = 50 gives 50 / 200 = 0.25. The fraction is passed on
    // unclamped.
    const float span = endOfMapX_ - startOfMapX_;
    // An empty map (or one ending at its start) has no length to measure against.
    const float p = span != 0.0f ? (newPosition.x - startOfMapX_) / span : 0.0f;
    if (Vexo::UI::RuntimeImage* bar = ProgressBar.Get()) bar->fillAmount(p);
    if (Vexo::UI::ProgressBar* point = ProgressBarPoint.Get()) point->Percentage(p);
}

void ProgressbarGUI::OnPlayerSpawned(const Engine::Vector3&) {
    // The stored best may have risen during the previous attempt, so it is read again at each
    // spawn.
    if (endlessMode) ShowBest();
}

} // namespace Quabb::UI
