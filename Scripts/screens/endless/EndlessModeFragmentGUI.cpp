/*
 * Runs the endless mode page of the menu. Initialize finds the player's labels once, Show
 * refreshes the name and best score and brings up the menu figure, and Hide puts the figure away.
 * Leaderboard changes go straight to the ranking panel, and are ignored without one.
 */
#include "Scripts/screens/endless/EndlessModeFragmentGUI.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/ui/Label.h"
#include "Engine/ui/TextureImage.h"
#include "ExternalShared/collections/text/FastString.h"
#include "ExternalShared/localisation/LanguageManager.h"
#include "ExternalShared/services/social/GameCenterProxy.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/screens/endless/EndlessModeRankingGUI.h"
#include "Scripts/screens/menu/MenuFigure.h"
#include "Scripts/screens/options/OptionsFragments.h"

namespace Quabb::UI {

// A reference assigned in a template has to be listed here, or a clone would keep pointing at the
// source's object. The player's labels are absent because Initialize looks them up.
void EndlessModeFragmentGUI::RemapReferences(const Engine::CloneMap& map) {
    Engine::Component::RemapReferences(map);
    RankingGUI = map.Remap(RankingGUI);
    QuabbUIRawImage = map.Remap(QuabbUIRawImage);
    EndlessModeRankingGUINode = map.Remap(EndlessModeRankingGUINode);
    LeaderboardInfoText = map.Remap(LeaderboardInfoText);
}

namespace {

Engine::Label* LabelOfChild(Engine::Transform& group, std::size_t index) {
    if (index >= group.ChildCount()) return nullptr;
    return group.GetChild(index)->Owner().GetComponent<Engine::Label>();
}

} // namespace

// Has to run before Show, which skips labels that were not found. Under PlayerPanelText the child
// order is the contract: 0 is the name, 1 the level, 2 the best score. A missing child gives null.
void EndlessModeFragmentGUI::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    OptionsFragment::ShowLivePicture(QuabbUIRawImage.Get());
    if (EndlessModeRankingGUI* ranking = RankingGUI.Get()) ranking->Initialize([] {}, [] {});
    Engine::Transform& own = GetTransform();
    for (std::size_t i = 0; i < own.ChildCount(); ++i) {
        Engine::Transform& child = *own.GetChild(i);
        if (child.Owner().Name() != "PlayerPanelText") continue;
        PlayerName = LabelOfChild(child, 0);
        PlayerLevel = LabelOfChild(child, 1);
        BestText = LabelOfChild(child, 2);
        break;
    }
}

void EndlessModeFragmentGUI::Show() {
    MenuFigure::SetShown(true);
    // Read at every opening: a sign-in that ends after the first opening still names the player.
    if (Engine::Label* name = PlayerName.Get()) name->SetText(GameCenterProxy::UserName());
    if (Engine::Label* best = BestText.Get())
        best->SetText(Vexo::FastString::Format(LanguageManager::Get("your_best"),
                                               QuabbDataController::EndlessBestScore()));
}

void EndlessModeFragmentGUI::Hide() { MenuFigure::SetShown(false); }

void EndlessModeFragmentGUI::SwitchLeaderBoard(int index) {
    if (EndlessModeRankingGUI* ranking = RankingGUI.Get()) ranking->SwitchLeaderBoard(index);
}

} // namespace Quabb::UI
