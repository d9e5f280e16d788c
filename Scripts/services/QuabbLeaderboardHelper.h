#pragma once

#include "Engine/services/backend/BackendClient.h"
#include "Scripts/screens/endless/EndlessModeRankElement.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Quabb {

// Turns pages of the endless leaderboard into ranking rows and keeps the rows and the highest
// and lowest pages loaded so far, so the list can grow upwards and downwards a page at a time.
class QuabbLeaderboardHelper {
public:
    using Rows = std::vector<UI::EndlessModeRankElement>;
    using RowsAction = std::function<void(const Rows&)>;

    static constexpr int SCORES_PER_PAGE = 10;

    struct ScoreNode {
        std::optional<Engine::Backend::ScorePage> TopNode;
        std::optional<Engine::Backend::ScorePage> BottomNode;
    };

    static inline ScoreNode CachedLeaderboards;
    static inline Rows CachedElements;

    // The page centred on the signed-in player; without a player, the one local row. A failed
    // read posts the player's best once and reads again once.
    static void FetchLeaderboard(const std::string& leaderboardName, RowsAction onScoresAcquired);
    // `mayPost` false once this attempt has posted and read again: the list stays waiting.
    static void OnError(const std::string& leaderboardName, RowsAction onScoresAcquired, bool mayPost = true);
    static void ResolveList(const std::string& leaderboardName, const Engine::Backend::ScorePage& page,
                            RowsAction onScoresAcquired);
    // The page above the highest one loaded; `onFinish` runs after it arrived or at once
    // when there is none (a failed read ends the request too).
    static void FetchTopElements(const std::string& leaderboardName, RowsAction onElementsAcquired,
                                 std::function<void()> onFinish);
    // The page below the lowest one loaded.
    static void FetchBottomElements(const std::string& leaderboardName, RowsAction onElementsAcquired,
                                    std::function<void()> onFinish);

    // A row of the page's score; never the player's.
    static UI::EndlessModeRankElement Row(const Engine::Backend::ScoreEntry& score);

private:
    // Back to the start values as each game ends, so the next one starts clean.
    static void RestoreStartValues();
    static const bool restoresWithEachHost;

    static void Fetch(const std::string& leaderboardName, RowsAction onScoresAcquired, bool mayPost);
    // The page above (or below) the loaded ones, read and added.
    static void FetchNeighbour(bool above, RowsAction onElementsAcquired, std::function<void()> onFinish);
    static void AddTopRows(const Engine::Backend::ScorePage& page);
    static void AddBottomRows(const Engine::Backend::ScorePage& page);
};

} // namespace Quabb
