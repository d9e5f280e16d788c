#pragma once

// Headless runs of the character on maps built in code, at 3 units a second in steps of 1/64 s.

#include "Engine/objects/Transform.h"

#include "Scripts/ScriptsModule.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/player/PlayerController.h"
#include "Scripts/screens/PanelManager.h"
#include "Scripts/screens/ingame/PauseGUI.h"
#include "support/GameFixture.h"
#include "support/RunBot.h"
#include <functional>

namespace GameTests {

class RunFixture : public GameFixture {
protected:
    static constexpr float kStep = 1.0f / 64.0f;

    void SetUp() override {
        GameFixture::SetUp();
        Quabb::RegisterScriptsTemplates();
        // Level 0 of an empty manifest runs at 3 units a second.
        Quabb::AppController::CurrentLevel = 0;
        // No game controller answers the pause panel, which stops the game's time: these runs
        // go on as after a tap on continue.
        beforeStep = [] {
            if (Quabb::UI::PauseGUI::Initialized() && Quabb::GameState::IsPaused())
                Quabb::UI::PanelManager::Hide(*Quabb::UI::PauseGUI::Instance());
        };
        host->Step(kStep);
    }

    Quabb::PlayerController& Spawn() {
        player = Quabb::PlayerController::Instance();
        player->Init(nullptr);
        player->SpawnPlayerAtStart();
        return *player;
    }
    // Steps until `done` holds or `seconds` of game time have gone, with the picking bot when
    // `pressing`; whether it held.
    template <class Done> bool RunUntil(Done done, float seconds, bool pressing = false) {
        for (float t = 0.0f; t < seconds; t += kStep) {
            if (beforeStep) beforeStep();
            if (pressing) PressForNextPlatform(*player);
            host->Step(kStep);
            if (done()) return true;
        }
        return false;
    }
    void RunFor(float seconds, bool pressing = false) {
        RunUntil([] { return false; }, seconds, pressing);
    }
    float X() const { return player->cachedTransform().Position().x; }

    Quabb::PlayerController* player = nullptr;
    // Runs before every step of RunUntil (a test's stand-in for a player's answer).
    std::function<void()> beforeStep;
};

} // namespace GameTests
