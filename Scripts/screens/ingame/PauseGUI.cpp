/*
 * Runs the pause panel: showing it stops the game's time and rebuilds the button row, hiding it
 * lets time go on. Initialize filters the database's definitions through IsShown, fills pooled
 * buttons and lays them out. The choice depends on GameState's flags, so these must be set before
 * Show. Taps leave as events that carry the button's type, and the panel does not close itself on
 * a tap.
 */
#include "Scripts/screens/ingame/PauseGUI.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/PushButton.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/ui/CanvasService.h"
#include "ExternalShared/ui/effects/UIPulsing.h"
#include "ExternalShared/ui/herp/HerpElement.h"
#include "ExternalShared/ui/image/RuntimeImage.h"
#include "Scripts/app/AdManager.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/screens/ScreenParts.h"
#include "Scripts/screens/ingame/PauseButton.h"

namespace Quabb::UI {

void PauseGUI::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton<PauseGUI>::RemapReferences(map);
    Herp = map.Remap(Herp);
    Pool = map.Remap(Pool);
    BackgroundRT = map.Remap(BackgroundRT);
    CloseButton = map.Remap(CloseButton);
}

void PauseGUI::OnSingletonInitComplete() {
    if (Engine::PushButton* close = CloseButton.Get())
        close->AddClickListener([this] { OnCloseButtonClicked(); });
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000, false, true, 1366, 768);
    GetTransform().SetParent(&canvas->GetTransform(), false);
}

void PauseGUI::Show() {
    GameState::IsPaused(true);
    // The zero factor stays until Hide removes it under this same key, so a Show without a later
    // Hide leaves time stopped.
    GameManager::AddTimeScaleModifier(AppController::TIMESCALE_PAUSESTATE, 0.0f);
    cachedGameObject().SetActive(true);
    if (Vexo::UI::HerpElement* herp = Herp.Get()) herp->show();
    // The flags that decide which buttons appear can change between two shows, so the row is
    // rebuilt each time.
    Initialize();
}

void PauseGUI::Hide() {
    // A show arriving during the hide turns the animation round, which drops this end action,
    // so the factor stays while the panel is up again.
    if (Vexo::UI::HerpElement* herp = Herp.Get()) {
        herp->hide([] { GameManager::RemoveTimeScaleModifier(AppController::TIMESCALE_PAUSESTATE); });
    } else {
        // Without an animation no end action will run, so the factor has to go here.
        GameManager::RemoveTimeScaleModifier(AppController::TIMESCALE_PAUSESTATE);
    }
    // These flags change at once, while the time factor may still wait for the animation. Clearing
    // the two modes keeps them from steering the next row.
    GameState::IsPauseMode = false;
    GameState::IsPaused(false);
    GameState::IsFromVideo = false;
}

// A definition without a list is always shown; otherwise every non-null dependency must hold and
// the first that fails decides. For example, EndlessMode with IsTrue false holds in a story run
// (false == false) and hides the button in an endless one.
bool PauseGUI::IsShown(const PauseButtonDefinition& definition) {
    if (!definition.Dependencies) return true;
    for (const std::shared_ptr<PauseDependency>& dependency : *definition.Dependencies) {
        if (!dependency) continue;
        const bool want = dependency->IsTrue;
        bool holds = true;
        switch (dependency->Dependency) {
        // Only the first-death flag is compared with the wanted value; being outside pause mode
        // and having a video ready are required either way.
        case DependencyType::FirstDeath:
            // The advertising layer is asked only when both flags pass.
            holds = !GameState::IsPauseMode && GameState::IsFirstDeath == want &&
                    AdManager::IsRewardVideoReadyToShow();
            break;
        case DependencyType::EndlessMode:
            holds = GameState::IsEndlessMode == want;
            break;
        case DependencyType::PauseState:
            holds = GameState::IsPauseMode == want;
            break;
        case DependencyType::AfterVideo:
            holds = GameState::IsFromVideo == want;
            break;
        // An unknown kind leaves holds at true, so it does not hide the button.
        default:
            break;
        }
        if (!holds) return false;
    }
    return true;
}

void PauseGUI::Initialize() {
    PauseButtonPool* pool = Pool.Get();
    if (pool == nullptr) return;
    // The new row may be shorter than the last one, whose extra buttons would otherwise stay
    // visible.
    pool->HideAll();
    int n = 0;
    const std::shared_ptr<ColorDatabase> db = ColorDatabase::Instance();
    if (db && db->PauseButtons) {
        for (const std::shared_ptr<PauseButtonDefinition>& definition : *db->PauseButtons) {
            if (!definition || !IsShown(*definition)) continue;
            // n counts the shown buttons, not the definitions, so a skipped definition leaves no
            // gap. The pool must have n + 1 controls before index n is asked for.
            pool->RequestControls(n + 1);
            PauseButton* button = pool->GetControl(n);
            Engine::SceneObject& object = button->Owner();
            auto* pulsing = object.GetComponent<UIPulsing>();
            if (pulsing == nullptr) pulsing = object.AddComponent<UIPulsing>();
            if (definition->Type == PauseButtonType::Revive) {
                // Show has set a zero time factor, so the pulse must not depend on scaled time.
                pulsing->Unscaled = true;
                pulsing->SetEnabled(true);
            } else {
                // This pooled button may have been the revive button in an earlier row and still
                // be pulsing.
                pulsing->SetEnabled(false);
            }
            button->Initialize();
            button->SetText(LanguageManager::Get(definition->LanguageKey.value_or("")));
            if (definition->Image) button->SetImage(*definition->Image);
            object.SetActive(true);
            // The action keeps its own copy of the type, so a later tap does not depend on the
            // definition still existing.
            const PauseButtonType type = definition->Type;
            button->SetOnClickAction([type] {
                Parts::PlayButtonSound();
                EventQueue::NotifyOnPauseButtonClicked(type);
            });
            ++n;
        }
    }
    // The shown buttons stand side by side, centred, in definition order.
    for (int i = 0; i < n; ++i) {
        // With three buttons the middle index is (3 - 1) * 0.5 = 1, giving x = -300, 0 and 300;
        // with two it is 0.5, giving -150 and 150.
        Engine::RectangleTransform* rect = pool->GetControl(i)->Owner().GetRectangleTransform();
        if (rect != nullptr)
            rect->SetAnchoredPosition(
                {(static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * kButtonWidth, 0.0f});
    }
    shown_ = n;
    if (Engine::RectangleTransform* background = BackgroundRT.Get()) {
        // Three buttons give 3 * 300 + 50 = 950 in width; the height is kept.
        background->SetSizeDelta(
            {static_cast<float>(n) * kButtonWidth + kBackgroundMargin, background->SizeDelta().y});
        if (auto* image = background->Owner().GetComponent<Vexo::UI::RuntimeImage>())
            image->SetVerticesDirty();
    }
}

// Closing the panel raises the same event as a tap on a continue button.
void PauseGUI::OnCloseButtonClicked() { EventQueue::NotifyOnPauseButtonClicked(PauseButtonType::Continue); }

} // namespace Quabb::UI
