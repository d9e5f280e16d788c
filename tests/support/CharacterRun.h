#pragma once

// A game fixture that runs the character: spawning it, stepping the host in frames of 1/64 s
// (optionally with the picking bot) and recording the run's events.

#include "Scripts/core/PlayerController.h"
#include "support/GameFixture.h"
#include "support/RunBot.h"

#include <memory>

namespace GameTests {

class CharacterRunFixture : public GameFixture {
protected:
    static constexpr float kStep = 1.0f / 64.0f;

    Quabb::PlayerController& Spawn() {
        player = Quabb::PlayerController::Instance();
        player->Init(nullptr);
        player->SpawnPlayerAtStart();
        return *player;
    }
    // Steps until `done` holds or `seconds` of game time have gone; whether it held.
    template <class Done> bool RunUntil(Done done, float seconds, bool pressing = false) {
        for (float t = 0.0f; t < seconds; t += kStep) {
            if (pressing) PressForNextPlatform(*player);
            host->Step(kStep);
            if (done()) return true;
        }
        return false;
    }
    void RunFor(float seconds, bool pressing = false) {
        RunUntil([] { return false; }, seconds, pressing);
    }

    Quabb::PlayerController* player = nullptr;
    std::unique_ptr<RunRecorder> recorder;
};

} // namespace GameTests
