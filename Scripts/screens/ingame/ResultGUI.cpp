/*
 * Plays the result of a finished map as one timed routine. Show clears what the last result left
 * and starts the routine, which brings in the stars, counts the score up, marks a new best and
 * finally offers the continue button. HideAll is the shared reset, used before a show and after
 * the hide animation ends. The scores are read once near the start, so the whole sequence works
 * from the same numbers.
 */
#include "Scripts/screens/ingame/ResultGUI.h"

#include "Engine/core/Math.h"
#include "Engine/loop/Time.h"
#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/media/audio/AudioSourceComp.h"
#include "ExternalShared/ui/CanvasService.h"
#include "ExternalShared/ui/herp/HerpElement.h"
#include "Scripts/app/AppController.h"
#include "Scripts/scoring/ScoreController.h"
#include "Scripts/screens/ScreenParts.h"

#include <cmath>
#include <string>
#include <vector>

namespace Quabb::UI {

void ResultStar::RemapReferences(const Engine::CloneMap& map) {
    Engine::Component::RemapReferences(map);
    Herp = map.Remap(Herp);
}

void ResultStar::StartAnimation() {
    // HideAll switched the star off, so it has to be active again before it can animate.
    Owner().SetActive(true);
    Vexo::UI::HerpElement* herp = Herp.Get();
    if (herp == nullptr) return;
    // Starts from the hidden pose, so a star that is already in place is brought in again.
    herp->forceHide();
    herp->show([] { AudioManager::PlaySound("Assets/SFX/star_hit.wav"); });
}

void ResultStar::Setup() { Owner().SetActive(true); }

void ResultGUI::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton<ResultGUI>::RemapReferences(map);
    Herp = map.Remap(Herp);
    for (Engine::Ref<ResultStar>* star : {&Star1, &Star2, &Star3, &Star1Fill, &Star2Fill, &Star3Fill})
        *star = map.Remap(*star);
    ScoreText = map.Remap(ScoreText);
    BestText = map.Remap(BestText);
    ContinueButton = map.Remap(ContinueButton);
    ContinuePush = map.Remap(ContinuePush);
}

void ResultGUI::OnSingletonInitComplete() {
    // The click sound belongs to the tap, so calling OnContinueButton directly makes no sound.
    if (Engine::PushButton* button = ContinuePush.Get())
        button->AddClickListener([this] {
            Parts::PlayButtonSound();
            OnContinueButton();
        });
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(50, false, true, 1366, 768);
    GetTransform().SetParent(&canvas->GetTransform(), false);
}

void ResultGUI::Show() {
    isInitialized = true;
    // Clears the old stars, score and marker before the panel becomes active, so they do not
    // appear for a moment.
    HideAll();
    cachedGameObject().SetActive(true);
    StartRoutine(StartAnimation());
}

void ResultGUI::Hide() {
    if (Vexo::UI::HerpElement* herp = Herp.Get()) {
        // The animation can outlast the panel, so its end action checks a reference instead of
        // using this. The reset waits for that end, which keeps the content in view while the
        // panel goes out.
        Engine::Ref<ResultGUI> self(this);
        herp->hide([self] {
            if (ResultGUI* live = self.Get()) live->HideAll();
        });
    }
}

void ResultGUI::HideAll() {
    for (const Engine::Ref<ResultStar>* star : {&Star1, &Star2, &Star3, &Star1Fill, &Star2Fill, &Star3Fill})
        if (ResultStar* live = star->Get()) live->Owner().SetActive(false);
    if (Engine::Label* label = ScoreText.Get()) label->SetText("");
    if (Engine::SceneObject* best = BestText.Get()) best->SetActive(false);
    if (Vexo::UI::HerpElement* button = ContinueButton.Get()) button->forceHide();
    // Back to "not counting yet", which CounterStartTime reports.
    counterStart_ = -1.0f;
}

void ResultGUI::OnContinueButton() {
    AppController::LoadMainMenu();
    Hide();
}

// Waits in whole frames, so it can overrun by part of one: with frames of 0.25 s, a wait of 0.3 s
// ends after two, at 0.5 s. Zero seconds returns without giving up a frame.
Engine::Routine ResultGUI::Wait(float seconds) {
    float waited = 0.0f;
    while (waited < seconds) {
        co_await Engine::NextFrame{};
        waited += Engine::Time::DeltaTime();
    }
}

Engine::Routine ResultGUI::StartAnimation() {
    // A forced show poses the panel but does not switch on an object its last hide switched off.
    if (Vexo::UI::HerpElement* herp = Herp.Get()) {
        herp->Owner().SetActive(true);
        herp->forceShow();
    }
    const ScoreController& scores = ScoreController::Instance();
    // Copied before the first wait, so a later change in the controller cannot mix two results in
    // one sequence.
    const int stars = scores.StarCount();
    const int score = scores.Score();
    const int old = scores.OldScore;
    for (const Engine::Ref<ResultStar>* star : {&Star1, &Star2, &Star3})
        if (ResultStar* live = star->Get()) live->StartAnimation();
    co_await Wait(0.3f);
    // The first star fills whatever the count is; only the second and third depend on it.
    if (ResultStar* fill = Star1Fill.Get()) fill->StartAnimation();
    co_await Wait(0.21f);
    if (stars > 1) {
        if (ResultStar* fill = Star2Fill.Get()) fill->StartAnimation();
        co_await Wait(0.21f);
        if (stars > 2) {
            if (ResultStar* fill = Star3Fill.Get()) fill->StartAnimation();
            co_await Wait(0.21f);
        }
    }
    // The waits add up to 0.3 + 0.21 + 0.09 = 0.6 s for one star and 1.02 s for three, plus the
    // frame overruns.
    co_await Wait(0.09f);
    co_await Engine::NextFrame{};

    counterStart_ = Engine::Time::TimeSinceStart();
    const AudioPlayHandle counter = AudioManager::PlaySound("Assets/SFX/digital_counter.wav");
    float t = 0.0f;
    do {
        t += Engine::Time::DeltaTime();
        // The factor 2 makes the count arrive at t = 0.5, which is this class's MAX and not the
        // star's. A score of 80 at t = 0.25 shows 80 * 0.5 = 40.
        const float shown = Engine::Math::Lerp(0.0f, static_cast<float>(score), 2.0f * t);
        if (Engine::Label* label = ScoreText.Get())
            label->SetText(std::to_string(static_cast<int>(std::floor(shown))));
        co_await Engine::NextFrame{};
    } while (t < MAX);
    // The pooled source may have gone on to another sound: stop only our own play.
    AudioSourceCompExtension::Stop(counter);
    // Frames seldom land exactly on the end of the count, so the exact score is written once more.
    if (Engine::Label* label = ScoreText.Get()) label->SetText(std::to_string(score));
    if (Engine::SceneObject* best = BestText.Get()) {
        // The marker names the new best itself.
        if (old < score) {
            const std::string text =
                LanguageManager::Get("your_best", std::vector<std::string>{std::to_string(score)});
            // The marker is still switched off here, so the search has to include inactive labels.
            for (Engine::Label* label : best->GetComponentsInChildren<Engine::Label>(true))
                label->SetText(text);
        }
        // Equalling the old score does not count as a new best.
        best->SetActive(old < score);
    }
    // Comes last, so the button is not offered until the count is over.
    if (Vexo::UI::HerpElement* button = ContinueButton.Get()) button->show();
}

} // namespace Quabb::UI
