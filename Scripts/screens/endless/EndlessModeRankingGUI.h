#pragma once

#include "Engine/core/FreshOnCopy.h"
#include "Engine/objects/Component.h"
#include "Engine/objects/Ref.h"
#include "Scripts/screens/endless/EndlessModeRankElement.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class ScrollBar;
class SceneObject;
} // namespace Engine
namespace Vexo::UI {
class OptimizedVerticalScrollRect;
class ScrollRectItem;
} // namespace Vexo::UI

namespace Quabb::UI {

class EndlessModeRankElementGUI;
class EndlessModeRankElementPool;

// The endless ranking in a recycling list: the page around the player first, then a page more
// whenever the scroll bar enters the top or bottom end zone (only with a signed-in player).
class EndlessModeRankingGUI : public Engine::Component {
public:
    static constexpr float THRESHOLD_TOP = 0.95f;
    static constexpr float THRESHOLD_BOTTOM = 0.05f;

    Engine::Ref<Vexo::UI::OptimizedVerticalScrollRect> ScrollRect;
    Engine::Ref<EndlessModeRankElementPool> Pool;
    Engine::Ref<Engine::ScrollBar> Scrollbar;
    Engine::Ref<Engine::SceneObject> FetchingNode;

    EndlessModeRankingGUI() = default;
    EndlessModeRankingGUI(const EndlessModeRankingGUI&) = default;

    // The two actions are kept for the templates; the list does not call them.
    void Initialize(std::function<void()> onTopElementReached, std::function<void()> onBottomElementReached);
    void SwitchLeaderBoard(int index);
    void onElementsAcquired(const std::vector<EndlessModeRankElement>& rows);
    void onFetchReady(const std::vector<EndlessModeRankElement>& rows);
    void Fill(Vexo::UI::ScrollRectItem& item, EndlessModeRankElementGUI& element);
    void CheckBounds(float v);
    void RequestTop();
    void RequestBottom();

    const std::string& ActiveLeaderboardName() const { return activeLeaderboardName; }
    bool HasValues() const { return hasValues; }
    bool HasTopRequest() const { return hasTopRequest; }
    bool HasBottomRequest() const { return hasBottomRequest; }

protected:
    void RemapReferences(const Engine::CloneMap& map) override;

private:
    // Paging follows the scroll bar only while a player is signed in; asked again at every
    // switch, so a sign-in after the first opening pages too.
    void ListenToScrollBar();
    // A page more towards the top or the bottom; the flag stays set until it has ended.
    void Request(bool top);

    Engine::FreshOnCopy<std::string> activeLeaderboardName;
    Engine::FreshOnCopy<bool> hasValues;
    Engine::FreshOnCopy<bool> hasTopRequest;
    Engine::FreshOnCopy<bool> hasBottomRequest;
    Engine::FreshOnCopy<float, &Engine::WholeValue<float, 1>> previousValue;
};

} // namespace Quabb::UI
