/*
 * Keeps a window of leaderboard rows around the player and grows it up or down one page at a time.
 * FetchLeaderboard reads the page centred on the player and restarts the cache; the top and bottom
 * fetches then go on from the outermost pages and join their rows to CachedElements. Callbacks
 * receive the entire cached list, not just the new rows. Without a login the list is one local
 * row, and a failed read for a signed-in player posts the best and reads once more.
 */
#include "Scripts/services/QuabbLeaderboardHelper.h"

#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/services/backend/CotcLeaderboardHelper.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/services/LoginFeatures.h"

#include <string>

namespace Quabb {

using Engine::Backend::ScoreEntry;
using Engine::Backend::ScorePage;

// Leaves IsPlayer at its default; ResolveList marks the player's own row.
UI::EndlessModeRankElement QuabbLeaderboardHelper::Row(const ScoreEntry& score) {
    UI::EndlessModeRankElement row;
    row.Rank = static_cast<int>(score.rank);
    // The back end hands display names over as plain text.
    row.Name = score.name;
    row.Distance = std::to_string(score.value);
    return row;
}

void QuabbLeaderboardHelper::FetchLeaderboard(const std::string& leaderboardName,
                                              RowsAction onScoresAcquired) {
    Fetch(leaderboardName, std::move(onScoresAcquired), true);
}

void QuabbLeaderboardHelper::Fetch(const std::string& leaderboardName, RowsAction onScoresAcquired,
                                   bool mayPost) {
    if (!LoginFeatures::IsGamerLoggedIn(true)) {
        // OnError asks about the login again, but quietly, because this check has already reported
        // it.
        OnError(leaderboardName, std::move(onScoresAcquired), mayPost);
        return;
    }
    CotcLeaderboardHelper::CenteredScore(
        LoginFeatures::gamer(), leaderboardName, SCORES_PER_PAGE, 1,
        [leaderboardName, onScoresAcquired](const ScorePage& page) {
            ResolveList(leaderboardName, page, onScoresAcquired);
        },
        [leaderboardName, onScoresAcquired, mayPost] { OnError(leaderboardName, onScoresAcquired, mayPost); },
        "private");
}

void QuabbLeaderboardHelper::OnError(const std::string& leaderboardName, RowsAction onScoresAcquired,
                                     bool mayPost) {
    const int best = QuabbDataController::EndlessBestScore();
    if (!LoginFeatures::IsGamerLoggedIn(false)) {
        // Offline the list is the player's own best alone.
        UI::EndlessModeRankElement row;
        row.Name = "You";
        row.Distance = std::to_string(best);
        row.Rank = 1;
        row.IsPlayer = true;
        if (onScoresAcquired) onScoresAcquired(Rows{row});
        return;
    }
    // A board without the player's entry is filled with the best and read again, once: a read
    // that keeps failing for another reason must not post and read for ever.
    if (!mayPost) return;
    const CotcLeaderboardSetting& board = CotcProxySettings::Leaderboards().front();
    CotcLeaderboardHelper::PostScore(
        LoginFeatures::gamer(), best, board.Name, board.Order(),
        [leaderboardName, onScoresAcquired](const Engine::Backend::PostedScore&) {
            // Passing false uses up the one permitted post, so another failed read ends there.
            Fetch(leaderboardName, onScoresAcquired, false);
        },
        nullptr, {}, false, "private");
}

void QuabbLeaderboardHelper::ResolveList(const std::string& leaderboardName, const ScorePage& page,
                                         RowsAction onScoresAcquired) {
    (void)leaderboardName;
    // The first page is both the top and the bottom edge of the window; the two part as neighbours
    // arrive.
    CachedLeaderboards = ScoreNode{page, page};
    CachedElements.clear();
    const std::string& playerId = LoginFeatures::gamer().GamerId();
    for (const ScoreEntry& score : page.scores) {
        UI::EndlessModeRankElement row = Row(score);
        // Without the test for an empty id, an entry that has no id would be marked as the player.
        row.IsPlayer = !playerId.empty() && score.gamerId == playerId;
        CachedElements.push_back(std::move(row));
    }
    if (onScoresAcquired) onScoresAcquired(CachedElements);
}

void QuabbLeaderboardHelper::AddTopRows(const ScorePage& page) {
    if (page.scores.empty()) return;
    // Only the first ranks are compared. If the cache starts at rank 11, a page from rank 1 goes
    // in, while one that starts at 11 or later is dropped whole.
    if (!CachedElements.empty() && page.scores.front().rank >= CachedElements.front().Rank) return;
    Rows rows;
    rows.reserve(page.scores.size() + CachedElements.size());
    for (const ScoreEntry& score : page.scores)
        rows.push_back(Row(score));
    // The page's rows come first and the cached ones follow, which keeps the ranks in ascending
    // order.
    rows.insert(rows.end(), CachedElements.begin(), CachedElements.end());
    CachedElements = std::move(rows);
}

// If the cache ends at rank 20, a page that starts at 21 is appended, and one that starts at 20 is
// dropped whole.
void QuabbLeaderboardHelper::AddBottomRows(const ScorePage& page) {
    if (page.scores.empty()) return;
    // A page that overlaps what is cached adds nothing.
    if (!CachedElements.empty() && CachedElements.back().Rank >= page.scores.front().rank) return;
    for (const ScoreEntry& score : page.scores)
        CachedElements.push_back(Row(score));
}

void QuabbLeaderboardHelper::FetchTopElements(const std::string& leaderboardName,
                                              RowsAction onElementsAcquired, std::function<void()> onFinish) {
    (void)leaderboardName;
    FetchNeighbour(true, std::move(onElementsAcquired), std::move(onFinish));
}

void QuabbLeaderboardHelper::FetchBottomElements(const std::string& leaderboardName,
                                                 RowsAction onElementsAcquired,
                                                 std::function<void()> onFinish) {
    (void)leaderboardName;
    FetchNeighbour(false, std::move(onElementsAcquired), std::move(onFinish));
}

// The cached edge page fetches its own neighbour, so no board name is needed.
void QuabbLeaderboardHelper::FetchNeighbour(bool above, RowsAction onElementsAcquired,
                                            std::function<void()> onFinish) {
    const std::optional<ScorePage>& edge = above ? CachedLeaderboards.TopNode : CachedLeaderboards.BottomNode;
    // Before a first page has arrived, or at the end of the board, there is nothing to fetch and
    // only onFinish is called.
    if (!edge || !(above ? edge->HasPrevious() : edge->HasNext())) {
        if (onFinish) onFinish();
        return;
    }
    // The new page becomes the edge, so the next call in this direction goes on from it.
    auto arrived = [above, onElementsAcquired, onFinish](const ScorePage& page) {
        (above ? CachedLeaderboards.TopNode : CachedLeaderboards.BottomNode) = page;
        if (above)
            AddTopRows(page);
        else
            AddBottomRows(page);
        if (onElementsAcquired) onElementsAcquired(CachedElements);
        if (onFinish) onFinish();
    };
    auto failed = [onFinish](const Engine::Backend::BackendError&) {
        // The edge stays as it was, so a later call asks for the same page again.
        if (onFinish) onFinish();
    };
    if (above)
        edge->FetchPrevious(std::move(arrived), std::move(failed));
    else
        edge->FetchNext(std::move(arrived), std::move(failed));
}

const bool QuabbLeaderboardHelper::restoresWithEachHost =
    (FrameworkStatics::AddReset(&QuabbLeaderboardHelper::RestoreStartValues), true);

// Drops both pages and rows, so the next game does not page on from the last one's board.
void QuabbLeaderboardHelper::RestoreStartValues() {
    CachedLeaderboards = ScoreNode{};
    CachedElements.clear();
}

} // namespace Quabb
