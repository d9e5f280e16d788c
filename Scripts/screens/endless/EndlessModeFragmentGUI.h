/*
 * Declares the component that EndlessModeGUI drives: the window passes on its own Initialize,
 * Show, Hide and SwitchLeaderBoard calls. The ranking is a component of its own, reached through
 * RankingGUI.
 */
#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"

namespace Engine {
class Label;
class SceneObject;
class TextureImage;
} // namespace Engine

namespace Quabb::UI {

class EndlessModeRankingGUI;

// The endless panel's content: the figure, the player's name and best distance, the ranking.
class EndlessModeFragmentGUI : public Engine::Component {
public:
    Engine::Ref<EndlessModeRankingGUI> RankingGUI;
    Engine::Ref<Engine::TextureImage> QuabbUIRawImage;
    Engine::Ref<Engine::SceneObject> EndlessModeRankingGUINode;
    Engine::Ref<Engine::Label> LeaderboardInfoText;
    Engine::FreshOnCopy<Engine::Ref<Engine::Label>> PlayerName;
    Engine::FreshOnCopy<Engine::Ref<Engine::Label>> PlayerLevel;
    Engine::FreshOnCopy<Engine::Ref<Engine::Label>> BestText;

    EndlessModeFragmentGUI() = default;
    EndlessModeFragmentGUI(const EndlessModeFragmentGUI&) = default;

    // EndlessModeGUI runs this from its own one-time Initialize, so it comes before the window's
    // first Show.
    void Initialize();
    void Show();
    void Hide();
    // The window calls this with 0 straight after Show, so each opening starts on the first board.
    void SwitchLeaderBoard(int index);

protected:
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    Engine::FreshOnCopy<bool> isInitialized;
};

} // namespace Quabb::UI
