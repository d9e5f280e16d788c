#pragma once

#include "Engine/services/backend/BackendClient.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One leaderboard of the game back end: its name there and its score order.
struct CotcLeaderboardSetting {
    std::string Name;
    bool IsLowToHigh = false;

    Engine::Backend::ScoreOrder Order() const {
        return IsLowToHigh ? Engine::Backend::ScoreOrder::LowToHigh : Engine::Backend::ScoreOrder::HighToLow;
    }
};

// The game's leaderboards; callers use entry 0.
struct CotcProxySettings {
    static constexpr bool Enabled = true;
    static constexpr bool AllowedInEditor = false;
    static const std::vector<CotcLeaderboardSetting>& Leaderboards();
};

// The framework's wrapper of the three score calls of the back-end client. Failures reach only
// the caller's error callback (the error itself is dropped); without one they leave no trace.
class CotcLeaderboardHelper {
public:
    using PostSuccess = std::function<void(const Engine::Backend::PostedScore&)>;
    using PageSuccess = std::function<void(const Engine::Backend::ScorePage&)>;
    using Failure = std::function<void()>;

    static void PostScore(const Engine::Backend::Gamer& gamer, std::int64_t score,
                          const std::string& boardName, Engine::Backend::ScoreOrder order,
                          PostSuccess onSuccess = nullptr, Failure onError = nullptr,
                          const std::string& scoreDescription = {}, bool forceSave = false,
                          const std::string& domain = "private");
    // The page of `scoresPerPage` places that holds the player; `pageNumber` is not passed on.
    static void CenteredScore(const Engine::Backend::Gamer& gamer, const std::string& boardName,
                              int scoresPerPage, int pageNumber, PageSuccess onSuccess = nullptr,
                              Failure onError = nullptr, const std::string& domain = "private");
    static void BestHighScores(const Engine::Backend::Gamer& gamer, const std::string& boardName,
                               int scoresPerPage, int pageNumber, PageSuccess onSuccess = nullptr,
                               Failure onError = nullptr, const std::string& domain = "private");
};
