/*
 * Passes score calls on to the player's back-end handle, which does the work and answers through
 * the callbacks. Each call hands its success callback over unchanged and wraps its failure
 * callback with Drop, since the client reports an error object and callers here take none.
 */
#include "ExternalShared/services/backend/CotcLeaderboardHelper.h"

namespace {
// The returned callback is never empty itself, even for a null onError; the check inside it is
// what lets callers leave theirs out.
Engine::Backend::ErrorCallback Drop(CotcLeaderboardHelper::Failure onError) {
    return [onError = std::move(onError)](const Engine::Backend::BackendError&) {
        if (onError) onError();
    };
}
} // namespace

const std::vector<CotcLeaderboardSetting>& CotcProxySettings::Leaderboards() {
    // Built on the first call and then kept, so the returned reference stays valid. The false
    // makes Order() give HighToLow for "l1".
    static const std::vector<CotcLeaderboardSetting> boards{{"l1", false}};
    return boards;
}

void CotcLeaderboardHelper::PostScore(const Engine::Backend::Gamer& gamer, std::int64_t score,
                                      const std::string& boardName, Engine::Backend::ScoreOrder order,
                                      PostSuccess onSuccess, Failure onError,
                                      const std::string& scoreDescription, bool forceSave,
                                      const std::string& domain) {
    gamer.PostScore(score, boardName, order, scoreDescription, forceSave, domain, std::move(onSuccess),
                    Drop(std::move(onError)));
}

void CotcLeaderboardHelper::CenteredScore(const Engine::Backend::Gamer& gamer, const std::string& boardName,
                                          int scoresPerPage, int, PageSuccess onSuccess, Failure onError,
                                          const std::string& domain) {
    gamer.CenteredScore(boardName, scoresPerPage, domain, std::move(onSuccess), Drop(std::move(onError)));
}

void CotcLeaderboardHelper::BestHighScores(const Engine::Backend::Gamer& gamer, const std::string& boardName,
                                           int scoresPerPage, int pageNumber, PageSuccess onSuccess,
                                           Failure onError, const std::string& domain) {
    gamer.BestHighScores(boardName, scoresPerPage, pageNumber, domain, std::move(onSuccess),
                         Drop(std::move(onError)));
}
