/*
 * Keeps three debug-console variables and the game values behind them in step, in both directions.
 * AddHooks covers the way from console to game: a change there is written to GameState,
 * AppController or the saved record, and logged. RefreshVariable covers the way back and shows the
 * current game values. Both get their variables through Make, so no pointer is kept between calls.
 */
#include "Scripts/services/debug/Variables.h"

#if QUABB_DEBUG_TOOLS

#include "Engine/core/Log.h"
#include "Engine/services/console/DebugConsole.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/GameState.h"
#include "Scripts/data/QuabbDataController.h"

namespace Quabb {

namespace {

using Engine::ConsoleVariable;

struct Made {
    ConsoleVariable* cheatMode;
    ConsoleVariable* timeTillNextAds;
    ConsoleVariable* difficultyBalancer;
};

// Runs for the hooks and again at each refresh, so Register has to return the existing variable
// for a name it already knows; otherwise the refresh would fill variables that carry no hooks. The
// last argument is the starting text.
Made Make() {
    Engine::DebugConsole& console = Engine::DebugConsole::Current();
    return {&console.Register(Variables::CheatMode, ConsoleVariable::Type::Bool, "False"),
            &console.Register(Variables::TimeTillNextAds, ConsoleVariable::Type::Int, "300"),
            &console.Register(Variables::DifficultyBalancer, ConsoleVariable::Type::Int, "100")};
}

} // namespace

void Variables::AddHooks() {
    const Made made = Make();
    made.cheatMode->AddChangeHook([](const ConsoleVariable& variable) {
        GameState::CheatMode = variable.BoolValue();
        Engine::Log::Info("Cheat mode changed: " + ConsoleVariable::BoolText(variable.BoolValue()));
    });
    made.timeTillNextAds->AddChangeHook([](const ConsoleVariable& variable) {
        // Without a running AppController the value is not stored in the game, though the change
        // is still logged.
        if (AppController::Initialized()) AppController::Instance()->TimeTillNextAd = variable.IntValue();
        Engine::Log::Info("TimeTillNextAd changed: " + variable.Text());
    });
    made.difficultyBalancer->AddChangeHook([](const ConsoleVariable& variable) {
        // The record's setter keeps the balancer inside 0..100.
        QuabbDataController::DifficultyBalancer(variable.IntValue());
        // Logs the console's text, not the stored number: an entry of 150 is logged as 150 while
        // the record keeps 100, which the next refresh then shows.
        Engine::Log::Info("DifficultyBalancer changed: " + variable.Text());
    });
}

void Variables::RefreshVariable() {
    const Made made = Make();
    made.cheatMode->Show(GameState::CheatMode);
    // With no AppController there is no live value to read, so the console keeps the text it has.
    if (AppController::Initialized()) made.timeTillNextAds->Show(AppController::Instance()->TimeTillNextAd);
    made.difficultyBalancer->Show(QuabbDataController::DifficultyBalancer());
}

} // namespace Quabb

#endif
