/*
 * Keeps the player's currentPlayerSpeed up to date. In endless mode each position event looks up a
 * speed that rises with x, using a cached stretch of the threshold table; in story mode the speed
 * is computed only on request. StopPlayer starts a scheduled ramp to zero that takes precedence
 * over position events until a later call with a negative duration. Init must come first, since
 * speed writes are dropped while no player is set.
 */
#include "Scripts/player/PlayerSpeedController.h"

#include "ExternalShared/runtime/callbacks/CallbackManager.h"
#include "Scripts/app/AppController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/app/GameState.h"
#include "Scripts/app/MapController.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/player/StorySpeed.h"

#include <algorithm>

namespace Quabb {

using CallbackManagement::CallbackManager;
using CallbackManagement::CallbackMethod;

std::span<const CallbackMethod<PlayerSpeedController>> PlayerSpeedController::CallbackMethods() {
    // The entries stand in the order of the MID constants: 0 is StopStep, 1 is OnStopFinished.
    // Keep both in step.
    static const std::array<CallbackMethod<PlayerSpeedController>, 2> methods = {
        CallbackMethod<PlayerSpeedController>(&PlayerSpeedController::StopStep,
                                              &PlayerSpeedController::StopToken),
        CallbackMethod<PlayerSpeedController>(&PlayerSpeedController::OnStopFinished,
                                              &PlayerSpeedController::OnStopFinishedToken)};
    return methods;
}

void PlayerSpeedController::Init(PlayerController* player) {
    pc = player;
    // Story mode never subscribes, so listening stays false and teardown has nothing to remove.
    if (!GameState::IsEndlessMode) return;
    startSpeed = 3.0f;
    endSpeed = 0.0f;
    startX = 0.0f;
    endX = 0.0f;
    // Forces a fresh search on the next lookup, whatever stretch was cached before.
    segment = -1;
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
    listening = true;
}

void PlayerSpeedController::SetSpeed(float value) {
    if (pc != nullptr) pc->currentPlayerSpeed = value;
}

float PlayerSpeedController::CalculatePlayerSpeed() {
    if (GameState::IsEndlessMode) {
        const float x = pc != nullptr ? pc->cachedTransform().Position().x : 0.0f;
        return EndlessSpeedAt(x);
    }
    return StorySpeed(MapController::TotalMapCount(), AppController::CurrentLevel,
                      QuabbDataController::DifficultyBalancer());
}

bool PlayerSpeedController::InSegment(float x) const {
    const int count = static_cast<int>(Thresholds.size());
    if (segment < 0) return false;
    if (segment >= count)
        return x >= static_cast<float>(Thresholds[static_cast<std::size_t>(count - 1)].Distance);
    const float upper = static_cast<float>(Thresholds[static_cast<std::size_t>(segment)].Distance);
    // The first stretch also holds everything before 0.
    return x < upper && (segment == 0 || x >= startX);
}

// Walks the table, summing the increments passed. For x = 200 the 100 threshold is passed, giving
// a stretch from 100 to 300 with speeds 3.4 to 4.2; halfway along, EndlessSpeedAt returns 3.8.
void PlayerSpeedController::FindSegment(float x) {
    float speed = PlayerSpeedConstants::START_SPEED;
    float previous = 0.0f;
    const int count = static_cast<int>(Thresholds.size());
    for (int i = 0; i < count; ++i) {
        const SpeedUpThreshold& threshold = Thresholds[static_cast<std::size_t>(i)];
        // Strictly greater, so x = 100 already belongs to the second stretch, matching the bounds
        // in InSegment.
        if (static_cast<float>(threshold.Distance) > x) {
            segment = i;
            startX = previous;
            endX = static_cast<float>(threshold.Distance);
            startSpeed = speed;
            endSpeed = speed + threshold.AdditionalSpeed;
            return;
        }
        previous = static_cast<float>(threshold.Distance);
        speed += threshold.AdditionalSpeed;
    }
    segment = count;
    startX = endX = previous;
    startSpeed = endSpeed = speed;
}

float PlayerSpeedController::EndlessSpeedAt(float x) {
    if (!InSegment(x)) FindSegment(x);
    // A stretch of no length (beyond the last threshold) has one speed; nothing divides by 0.
    const float span = endX - startX;
    const float t = span > 0.0f ? std::clamp((x - startX) / span, 0.0f, 1.0f) : 1.0f;
    return std::max(0.0f, startSpeed + (endSpeed - startSpeed) * t);
}

void PlayerSpeedController::StopPlayer(float d) {
    // Both jobs of an earlier ramp must end first, or they would go on overwriting the speed set
    // below.
    StopToken.Cancel();
    OnStopFinishedToken.Cancel();
    if (d >= 0.0f) {
        stopping = true;
        // Starting from the present speed lets a ramp begun during another continue without a
        // jump.
        stopStartSpeed = pc != nullptr ? pc->currentPlayerSpeed : 0.0f;
        StopToken =
            CallbackManager::PeriodicCallback(this, MID_STOP, MID_ON_STOP_FINISHED, d, /*unscaled*/ false);
        return;
    }
    stopping = false;
    SetSpeed(CalculatePlayerSpeed());
}

void PlayerSpeedController::StopStep(float progress) {
    SetSpeed(stopStartSpeed + (0.0f - stopStartSpeed) * progress);
}

// Sets exactly 0 but leaves stopping true, so position events cannot set the character running
// again.
void PlayerSpeedController::OnStopFinished() { SetSpeed(0.0f); }

void PlayerSpeedController::OnPlayerPositionChanged(const Engine::Vector3& newPosition) {
    if (stopping || !GameState::IsEndlessMode) return;
    SetSpeed(EndlessSpeedAt(newPosition.x));
}

void PlayerSpeedController::OnDisablePartial() {
    StopToken.Cancel();
    OnStopFinishedToken.Cancel();
}

void PlayerSpeedController::OnDestroyPartial() {
    if (listening) EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    listening = false;
}

} // namespace Quabb
