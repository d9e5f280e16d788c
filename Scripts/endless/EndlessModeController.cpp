/*
 * Turns the distance of an endless run into a score and records it. The hub delivers each death to
 * OnPlayerDied, which offers the score to the saved best before any login check and then posts
 * that best. Initialize starts the listening, and a scene change ends it through Release.
 */
#include "Scripts/endless/EndlessModeController.h"

#include "Engine/core/Math.h"
#include "ExternalShared/services/backend/CotcLeaderboardHelper.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/services/LoginFeatures.h"

#include <cmath>

namespace Quabb {

void EndlessModeController::Initialize() {
    EventQueue::OnPlayerDiedListeners().Add(this);
    EventQueue::BeforeSceneChangeListeners().Add(this);
}

void EndlessModeController::Release() {
    EventQueue::OnPlayerDiedListeners().Remove(this);
    EventQueue::BeforeSceneChangeListeners().Remove(this);
}

int EndlessModeController::ConvertToScore(float x) {
    // Worked out here rather than through the floating-point rounding mode, which is global.
    const double value = static_cast<double>(x);
    // NaN fails every comparison below and has no whole part, so it scores zero.
    if (std::isnan(value)) return 0;
    double whole = std::floor(value);
    const double rest = value - whole;
    // 2.5 stays at 2 because 2 is even, 3.5 goes up to 4, and -2.5 floors to -3 and goes up to -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return Engine::Math::TruncateToInt(whole);
}

void EndlessModeController::OnPlayerDied(const Engine::Vector3& position, PlatformTypes, PlayerForms) {
    QuabbDataController::EndlessBestScore(ConvertToScore(position.x));
    if (!LoginFeatures::IsGamerLoggedIn(true)) return;
    const CotcLeaderboardSetting& board = CotcProxySettings::Leaderboards()[0];
    // Posts the best read back from the data controller, which need not be the score of this run.
    CotcLeaderboardHelper::PostScore(LoginFeatures::gamer(), QuabbDataController::EndlessBestScore(), board.Name,
                                     board.Order(), nullptr, nullptr, std::string(), false,
                                     std::string(LoginFeatures::privateDomain));
}

// Removes this listener from the very list being walked, which the hub's walk allows for.
void EndlessModeController::OnBeforeSceneChange(int) { Release(); }

} // namespace Quabb
