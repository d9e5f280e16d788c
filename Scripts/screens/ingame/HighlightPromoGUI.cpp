#include "Scripts/screens/ingame/HighlightPromoGUI.h"

#include "Scripts/screens/QuabbButton.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/ui/CanvasService.h"
#include "ExternalShared/ui/herp/HerpElement.h"
#include "Scripts/app/AdManager.h"
#include "Scripts/app/GameState.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/screens/ScreenParts.h"

namespace Quabb::UI {

void HighlightPromoGUI::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton<HighlightPromoGUI>::RemapReferences(map);
    Herp = map.Remap(Herp);
    Button = map.Remap(Button);
}

void HighlightPromoGUI::OnSingletonInitComplete() {
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(50, false, true, 1366, 768);
    GetTransform().SetParent(&canvas->GetTransform(), false);
    if (QuabbButton* button = Button.Get()) {
        button->Initialize();
        button->SetOnClickAction([this] {
            Parts::PlayButtonSound();
            OnHighlightClick();
        });
    }
}

void HighlightPromoGUI::OnDestroy() {
    EventQueue::OnCurrentPlatformIndexChangedListeners().Remove(this);
    EventQueue::LandedStateChangedListeners().Remove(this);
    VexoSingleton<HighlightPromoGUI>::OnDestroy();
}

void HighlightPromoGUI::Initialize() { EventQueue::OnCurrentPlatformIndexChangedListeners().Add(this); }

void HighlightPromoGUI::Release() {
    EventQueue::OnCurrentPlatformIndexChangedListeners().Remove(this);
    Hide();
}

void HighlightPromoGUI::Show() {
    EventQueue::LandedStateChangedListeners().Add(this);
    shown_ = true;
    if (Vexo::UI::HerpElement* herp = Herp.Get()) herp->show();
}

void HighlightPromoGUI::Hide() {
    EventQueue::LandedStateChangedListeners().Remove(this);
    shown_ = false;
    if (Vexo::UI::HerpElement* herp = Herp.Get()) herp->hide();
}

// Only a spawn at the start offers the highlight: a revive keeps what the visit has.
void HighlightPromoGUI::OnCurrentPlatformIndexChanged(int index) {
    if (index != 0) return;
    if (GameState::IsEndlessMode || GameState::hasHighlight()) return;
    if (!AdManager::IsRewardVideoReadyToShow(Placement)) return;
    Show();
}

// The offer lasts the spawn fall: it goes when the character touches the start platform.
void HighlightPromoGUI::OnLandedStateChangedListener(bool isLanded) {
    if (isLanded) Hide();
}

// The run is not marked as coming from a video: that flag belongs to the revive, and a death
// after the highlight must offer the pause row of a first death.
void HighlightPromoGUI::OnHighlightClick() { AdManager::ShowRewardedAds(Placement, &OnVideoFinished); }

void HighlightPromoGUI::OnVideoFinished(bool watched) {
    if (Initialized()) Instance()->Hide();
    if (watched) GameState::hasHighlight(true);
}

} // namespace Quabb::UI
