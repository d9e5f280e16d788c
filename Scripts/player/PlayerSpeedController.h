#pragma once

#include "ExternalShared/runtime/behaviours/BaseBehaviour.h"
#include "ExternalShared/runtime/callbacks/CallbackReceiver.h"
#include "Scripts/events/EventListeners.h"

#include <array>
#include <span>

namespace Quabb {

class PlayerController;

struct PlayerSpeedConstants {
    static constexpr float START_SPEED = 3.0f;
    static constexpr float END_SPEED = 5.0f;
    static constexpr float BALANCER_MAXIMUM_REDUCTION_PERCENTAGE = 0.7f;
};

// How fast the character runs: a fixed speed per story map, a speed that rises with the
// distance in endless mode, and a ramp down to standstill when it dies.
class PlayerSpeedController
    : public CallbackManagement::CallbackBehaviour<PlayerSpeedController, BaseBehaviour>,
      public IOnPlayerPositionChangedListener {
public:
    static constexpr int MID_STOP = 0;
    static constexpr int MID_ON_STOP_FINISHED = 1;

    struct SpeedUpThreshold {
        int Distance;
        float AdditionalSpeed;
    };
    static constexpr std::array<SpeedUpThreshold, 3> Thresholds = {{{100, 0.4f}, {300, 0.8f}, {600, 0.8f}}};

    CallbackManagement::JobCancellationToken StopToken;
    CallbackManagement::JobCancellationToken OnStopFinishedToken;

    void Init(PlayerController* player);
    // The story speed of the current map, or the endless speed at the character's x.
    float CalculatePlayerSpeed();
    // d >= 0: ramps the speed down to 0 over d seconds of scaled time (the endless rule waits);
    // d < 0: ends a ramp and restores the running speed.
    void StopPlayer(float d);
    bool IsStopping() const { return stopping; }

    // The endless speed at x: 3 at 0 or before, 5 from 600 on, linear within each threshold's
    // stretch.
    float EndlessSpeedAt(float x);

    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;

    static std::span<const CallbackManagement::CallbackMethod<PlayerSpeedController>> CallbackMethods();

protected:
    void OnDisablePartial() override;
    void OnDestroyPartial() override;

private:
    void StopStep(float progress);
    void OnStopFinished();
    void FindSegment(float x);
    bool InSegment(float x) const;
    void SetSpeed(float value);

    PlayerController* pc = nullptr;
    float startSpeed = 3.0f;
    float endSpeed = 0.0f;
    float startX = 0.0f;
    float endX = 0.0f;
    // The threshold whose stretch is cached; -1 before the first search, the table's length
    // beyond the last threshold.
    int segment = -1;
    float stopStartSpeed = 0.0f;
    bool stopping = false;
    bool listening = false;
};

} // namespace Quabb
