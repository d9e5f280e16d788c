/*
 * Connects the endless window's parts and routes its clicks. Show wires the handlers on first use,
 * opens the base panel and the fragment, then selects board 0. Closing goes through PanelManager
 * unless a close action was set, and the play button hides the window and loads the run. A part
 * whose reference is empty is skipped, so the others still work.
 */
#include "Scripts/screens/endless/EndlessModeGUI.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/ui/CanvasService.h"
#include "Scripts/app/AppController.h"
#include "Scripts/screens/BasePanelGUI.h"
#include "Scripts/screens/PanelManager.h"
#include "Scripts/screens/ScreenParts.h"
#include "Scripts/screens/endless/EndlessModeFragmentGUI.h"
#include "Scripts/screens/QuabbButton.h"

namespace Quabb::UI {

// Every Ref field of this class needs its line here; one left out would not go through the map.
void EndlessModeGUI::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton<EndlessModeGUI>::RemapReferences(map);
    BasePanel = map.Remap(BasePanel);
    EndlessFragmentGUI = map.Remap(EndlessFragmentGUI);
    PlayButton = map.Remap(PlayButton);
}

void EndlessModeGUI::OnSingletonInitComplete() {
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000, false, true, 1366, 768);
    GetTransform().SetParent(&canvas->GetTransform(), false);
}

void EndlessModeGUI::Initialize() {
    // Show calls this at every opening, so the flag keeps the handlers from being set and the
    // fragment from being initialized more than once.
    if (isInitialized) return;
    isInitialized = true;
    // The handlers capture this directly, so neither the panel nor the play button may call them
    // after the window is gone.
    if (BasePanelGUI* panel = BasePanel.Get()) panel->SetOnClickListener([this] { OnClose(); });
    if (QuabbButton* play = PlayButton.Get()) {
        play->Initialize();
        play->SetOnClickAction([this] {
            Parts::PlayButtonSound();
            OnPlayModeClick();
        });
    }
    if (EndlessModeFragmentGUI* fragment = EndlessFragmentGUI.Get()) fragment->Initialize();
}

void EndlessModeGUI::Show() {
    // Comes first so that the close and play handlers are in place before anything becomes
    // visible.
    Initialize();
    if (BasePanelGUI* panel = BasePanel.Get()) panel->Show();
    if (EndlessModeFragmentGUI* fragment = EndlessFragmentGUI.Get()) fragment->Show();
    SwitchLeaderBoard(0);
}

void EndlessModeGUI::Hide() {
    if (BasePanelGUI* panel = BasePanel.Get()) panel->Hide();
    if (EndlessModeFragmentGUI* fragment = EndlessFragmentGUI.Get()) fragment->Hide();
}

void EndlessModeGUI::OnClose() {
    // A set action replaces the default hide completely: the window stays open unless the action
    // itself closes it.
    if (OnCloseAction.Value()) {
        OnCloseAction.Value()();
        return;
    }
    PanelManager::Hide(*this);
}

void EndlessModeGUI::OnPlayModeClick() {
    PanelManager::Hide(*this);
    // An endless run; the scene changes, so the menu does not come back here.
    AppController::LoadMap(-1);
}

void EndlessModeGUI::SwitchLeaderBoard(int index) {
    if (EndlessModeFragmentGUI* fragment = EndlessFragmentGUI.Get()) fragment->SwitchLeaderBoard(index);
}

} // namespace Quabb::UI
