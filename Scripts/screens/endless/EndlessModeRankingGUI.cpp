/*
 * Fetches a leaderboard and shows its rows in the recycling list. SwitchLeaderBoard picks the
 * board by index and starts the first fetch; later the scroll bar drives CheckBounds, which asks
 * for more rows when an end zone is entered. Both paths finish in onElementsAcquired, which
 * rebuilds the list from the rows it is given. Initialize must come first, because it connects the
 * pool that turns rows into views. Callbacks hold a Ref instead of this and do nothing if it no
 * longer yields the component.
 */
#include "Scripts/screens/endless/EndlessModeRankingGUI.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/ui/ScrollBar.h"
#include "ExternalShared/services/backend/CotcLeaderboardHelper.h"
#include "ExternalShared/ui/scroll/OptimizedVerticalScrollRect.h"
#include "ExternalShared/ui/scroll/ScrollRectItem.h"
#include "Scripts/screens/endless/EndlessModeRankElementGUI.h"
#include "Scripts/services/LoginFeatures.h"
#include "Scripts/services/QuabbLeaderboardHelper.h"

#include <any>

namespace Quabb::UI {

void EndlessModeRankingGUI::RemapReferences(const Engine::CloneMap& map) {
    Engine::Component::RemapReferences(map);
    ScrollRect = map.Remap(ScrollRect);
    Pool = map.Remap(Pool);
    Scrollbar = map.Remap(Scrollbar);
    FetchingNode = map.Remap(FetchingNode);
}

// Each call adds the pool to the list again, so run this once per list.
void EndlessModeRankingGUI::Initialize(std::function<void()> onTopElementReached,
                                       std::function<void()> onBottomElementReached) {
    (void)onTopElementReached;
    (void)onBottomElementReached;
    Vexo::UI::OptimizedVerticalScrollRect* list = ScrollRect.Get();
    EndlessModeRankElementPool* pool = Pool.Get();
    if (list != nullptr) {
        list->Setup();
        if (pool != nullptr) {
            const Engine::Ref<EndlessModeRankingGUI> self(this);
            // The pool hands over an untyped item and a view; Fill below recovers the row from it.
            pool->Fill = [self](Vexo::UI::ScrollRectItem& item, EndlessModeRankElementGUI& element) {
                if (EndlessModeRankingGUI* ranking = self.Get()) ranking->Fill(item, element);
            };
            list->pools.push_back(pool);
        }
    }
    hasTopRequest = false;
    hasBottomRequest = false;
    ListenToScrollBar();
    // Starts inside the top zone, so a first report of 1.0 does not count as entering it and
    // requests nothing.
    previousValue = 1.0f;
}

void EndlessModeRankingGUI::ListenToScrollBar() {
    Engine::ScrollBar* bar = Scrollbar.Get();
    if (bar == nullptr) return;
    // Cleared before the sign-in check: repeated calls leave one listener, and a signed-out player
    // is left with none.
    bar->ClearValueListeners();
    if (!LoginFeatures::IsGamerLoggedIn(true)) return;
    const Engine::Ref<EndlessModeRankingGUI> self(this);
    bar->AddValueListener([self](float v) {
        if (EndlessModeRankingGUI* ranking = self.Get()) ranking->CheckBounds(v);
    });
}

void EndlessModeRankingGUI::SwitchLeaderBoard(int index) {
    ListenToScrollBar();
    if (Engine::SceneObject* fetching = FetchingNode.Get()) fetching->SetActive(true);
    const auto& boards = CotcProxySettings::Leaderboards();
    // An index outside the board list starts no fetch and leaves the active name as it was.
    if (index < 0 || index >= static_cast<int>(boards.size())) return;
    // Stored because the later page requests use this name, not the index.
    activeLeaderboardName = boards[static_cast<std::size_t>(index)].Name;
    const Engine::Ref<EndlessModeRankingGUI> self(this);
    QuabbLeaderboardHelper::FetchLeaderboard(activeLeaderboardName,
                                             [self](const QuabbLeaderboardHelper::Rows& rows) {
                                                 if (EndlessModeRankingGUI* ranking = self.Get())
                                                     ranking->onElementsAcquired(rows);
                                             });
}

void EndlessModeRankingGUI::onElementsAcquired(const std::vector<EndlessModeRankElement>& rows) {
    // Set even for an empty result: it means that an answer has arrived, not that there are rows.
    // CheckBounds requests nothing before that.
    hasValues = true;
    if (Engine::SceneObject* fetching = FetchingNode.Get()) fetching->SetActive(false);
    Vexo::UI::OptimizedVerticalScrollRect* list = ScrollRect.Get();
    if (list == nullptr) return;
    list->SetEnabled(true);
    // The rows replace the old content instead of being appended, so a page request has to deliver
    // everything that should remain visible. The size is reset together with the container, so it
    // is not carried over from the old rows.
    list->Container.clear();
    list->Size = {};
    for (const EndlessModeRankElement& row : rows)
        list->AddElement(row, 0);
    list->Finish();
}

void EndlessModeRankingGUI::onFetchReady(const std::vector<EndlessModeRankElement>& rows) {
    hasTopRequest = false;
    hasBottomRequest = false;
    onElementsAcquired(rows);
}

void EndlessModeRankingGUI::Fill(Vexo::UI::ScrollRectItem& item, EndlessModeRankElementGUI& element) {
    // The pointer form of any_cast gives null for any other type, and the view is then left
    // unchanged. The stored type must be exactly EndlessModeRankElement.
    if (const auto* row = std::any_cast<EndlessModeRankElement>(&item.item)) element.Setup(*row);
}

// Reacts to entering a zone, not to staying in it. Going from 0.90 to 0.96 requests the top; going
// on to 0.98 does not, as the previous value is already past 0.95. Likewise 0.10 to 0.04 requests
// the bottom. An entry made while that end's request is running is dropped, not queued.
void EndlessModeRankingGUI::CheckBounds(float v) {
    if (!hasTopRequest && v >= THRESHOLD_TOP && hasValues && previousValue < THRESHOLD_TOP) RequestTop();
    if (!hasBottomRequest && v <= THRESHOLD_BOTTOM && hasValues && previousValue > THRESHOLD_BOTTOM)
        RequestBottom();
    previousValue = v;
}

void EndlessModeRankingGUI::RequestTop() { Request(true); }

void EndlessModeRankingGUI::RequestBottom() { Request(false); }

// Each end has its own flag, so a top and a bottom request can run at the same time. The flag is
// set before the fetch starts; set afterwards, it would stay on for good if the fetch finished
// within the call.
void EndlessModeRankingGUI::Request(bool top) {
    (top ? hasTopRequest : hasBottomRequest) = true;
    const Engine::Ref<EndlessModeRankingGUI> self(this);
    auto acquired = [self](const QuabbLeaderboardHelper::Rows& rows) {
        if (EndlessModeRankingGUI* ranking = self.Get()) ranking->onElementsAcquired(rows);
    };
    auto finished = [self, top] {
        if (EndlessModeRankingGUI* ranking = self.Get())
            (top ? ranking->hasTopRequest : ranking->hasBottomRequest) = false;
    };
    if (top)
        QuabbLeaderboardHelper::FetchTopElements(activeLeaderboardName, acquired, finished);
    else
        QuabbLeaderboardHelper::FetchBottomElements(activeLeaderboardName, acquired, finished);
}

} // namespace Quabb::UI
