/*
 * Shows the score as a fixed row of digit cells, with the possible points, the stars, the level
 * and the best score around it. InitGUI measures one cell from the run's maximum, and each score
 * change then shares the cells between leading zeros and real digits. Score events are heard only
 * while the panel is enabled, whereas the scene-change listener lasts from InitGUI to Release.
 * InitGUI must come before the first score, since the layout rests on its cell width and count.
 */
#include "Scripts/screens/ingame/ScoreGUI.h"

#include "Engine/objects/RectangleTransform.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/ui/Label.h"
#include "ExternalShared/collections/text/IntExtension.h"
#include "Scripts/app/AppController.h"
#include "Scripts/data/ImageContainer.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/scoring/ScoreController.h"

#include <string>

namespace Quabb::UI {

using Vexo::Extensions::IntExtension;

void ScoreGUI::RemapReferences(const Engine::CloneMap& map) {
    FadeableGUIBase<ScoreGUI>::RemapReferences(map);
    LevelText = map.Remap(LevelText);
    BestText = map.Remap(BestText);
    MaxText = map.Remap(MaxText);
    ActiveText = map.Remap(ActiveText);
    InactiveText = map.Remap(InactiveText);
    CurrentScoreText = map.Remap(CurrentScoreText);
    for (Engine::Ref<Vexo::UI::RuntimeImage>& star : Stars) star = map.Remap(star);
}

void ScoreGUI::InitGUI(GameController* gameController) {
    gameC = gameController;
    // InitGUI may run again for another run; the flag keeps the panel registered once until
    // Release clears it.
    if (!sceneListener_) EventQueue::BeforeSceneChangeListeners().Add(this);
    sceneListener_ = true;
    // The maximum is read here and not followed later, so the controller must have it ready before
    // this call.
    InitializeMaxGUI(ScoreController::Instance().MaxPossibleScore);
}

void ScoreGUI::Release() {
    if (sceneListener_) EventQueue::BeforeSceneChangeListeners().Remove(this);
    sceneListener_ = false;
}

void ScoreGUI::Listen(bool on) {
    // Repeated calls with the same state do nothing, so disabling and then destroying the panel
    // removes the listeners once.
    if (on == listening_) return;
    listening_ = on;
    if (on) {
        EventQueue::ScoreChangedListeners().Add(this);
        EventQueue::PossibleScoreChangedListeners().Add(this);
        EventQueue::StarCountChangedListeners().Add(this);
    } else {
        EventQueue::ScoreChangedListeners().Remove(this);
        EventQueue::PossibleScoreChangedListeners().Remove(this);
        EventQueue::StarCountChangedListeners().Remove(this);
    }
}

void ScoreGUI::OnEnable() { Listen(true); }

void ScoreGUI::OnDisable() {
    FadeableGUIBase<ScoreGUI>::OnDisable();
    Listen(false);
}

void ScoreGUI::OnDestroyHook() {
    // Destruction has to drop both groups, or the event queue would keep pointers to a dead panel.
    Listen(false);
    Release();
}

void ScoreGUI::SetWidth(Engine::Label* label, float width) {
    if (label == nullptr) return;
    Engine::RectangleTransform* rect = label->Owner().GetRectangleTransform();
    if (rect != nullptr) rect->SetSizeDelta({width, rect->SizeDelta().y});
}

void ScoreGUI::InitializeMaxGUI(int max) {
    // No digits are laid out yet, so the first score whose length is not 0 sets the widths.
    currentActiveCharCount = 0;
    maxCharCount_ = IntExtension::GetLengthPositive(max);
    if (Engine::Label* label = MaxText.Get()) label->SetText(std::to_string(max) + "/");
    if (Engine::Label* label = ActiveText.Get()) label->SetText("");
    Engine::Label* inactive = InactiveText.Get();
    if (inactive != nullptr) {
        // The row starts as all zeros, one for each digit of the maximum: 1250 gives "0000".
        inactive->SetText(std::string(static_cast<std::size_t>(maxCharCount_), '0'));
        // One cell is the average width of a zero: four zeros measuring 80 give 20. The layout
        // relies on the other digits being as wide.
        widthForCharacter_ = inactive->PreferredSize().x / static_cast<float>(maxCharCount_);
    }
    SetWidth(inactive, widthForCharacter_ * static_cast<float>(maxCharCount_));
    SetWidth(ActiveText.Get(), 0.0f);
    // The field holds exactly the cells: the significant digits end at its right edge.
    if (inactive != nullptr) {
        if (Engine::Transform* parent = inactive->GetTransform().Parent())
            if (auto* field = parent->Owner().GetRectangleTransform())
                field->SetSizeDelta({widthForCharacter_ * static_cast<float>(maxCharCount_), field->SizeDelta().y});
    }
}

// Widths change only when the number of digits does, while the text is written each time. With a
// maximum of 1250 and cells of 20, a score of 85 has two digits, so "00" and "85" each get 40 and
// read as 0085.
void ScoreGUI::OnScoreChanged(int score) {
    const int active = IntExtension::GetLengthPositive(score);
    if (active != currentActiveCharCount) {
        // A score longer than the maximum would give a negative count, which the cast below would
        // turn into a huge string length.
        const int zeros = std::max(0, maxCharCount_ - active);
        if (Engine::Label* inactive = InactiveText.Get()) inactive->SetText(std::string(static_cast<std::size_t>(zeros), '0'));
        SetWidth(InactiveText.Get(), widthForCharacter_ * static_cast<float>(zeros));
        SetWidth(ActiveText.Get(), widthForCharacter_ * static_cast<float>(active));
        currentActiveCharCount = active;
    }
    if (Engine::Label* label = ActiveText.Get()) label->SetText(std::string(IntExtension::ToStringFast(score)));
    // The possible points shown by OnPossibleChanged are cleared once the score itself changes.
    if (Engine::Label* label = CurrentScoreText.Get()) label->SetText("");
    // The star count starts at one, but a run without points has earned nothing yet: the
    // first star lights with the first points.
    ShowStar(0, score > 0);
}

void ScoreGUI::ShowStar(std::size_t index, bool on) {
    const std::shared_ptr<ImageContainer> images = ImageContainer::Instance();
    // Without the image container, or with an index past the last star, nothing changes.
    if (!images || index >= Stars.size()) return;
    const std::shared_ptr<Vexo::VexoBundleObject>& picture = on ? images->StarOn : images->StarOff;
    Vexo::UI::RuntimeImage* star = Stars[index].Get();
    if (star != nullptr && picture) star->textureObj(*picture);
}

void ScoreGUI::OnPossibleChanged(int possibleScore) {
    if (Engine::Label* label = CurrentScoreText.Get()) label->SetText(std::to_string(possibleScore));
}

void ScoreGUI::OnStarCountChanged(int starCount) {
    // Index 0 belongs to OnScoreChanged. With two stars, index 1 lights (2 >= 2) and index 2 stays
    // off (2 >= 3 is false).
    for (std::size_t i = 1; i < 3; ++i)
        ShowStar(i, starCount >= static_cast<int>(i) + 1);
}

void ScoreGUI::OnBeforeSceneChange(int) { HideGUI(); }

void ScoreGUI::OnBeforeShow() {
    const int level = AppController::CurrentLevel;
    // Levels are counted from 0 inside the game, so level 0 is shown as "Level 1".
    if (Engine::Label* label = LevelText.Get()) label->SetText("Level " + std::to_string(level + 1));
    Engine::Label* best = BestText.Get();
    if (best == nullptr) return;
    const QuabbLevel* completed = QuabbDataController::GetCompletedLevel(level);
    // A level that has not been completed has no stored score, so its label is hidden. It is
    // switched on again when a record exists, since the same panel serves other levels.
    best->Owner().SetActive(completed != nullptr);
    if (completed != nullptr) best->SetText("Best:" + std::to_string(completed->Score));
}

} // namespace Quabb::UI
