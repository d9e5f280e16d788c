#pragma once

// What the run's screens did: the pause panel's shows and hides (it pauses and unpauses the
// game), whether the result panel came up, and the HUD panels the game controller made.

#include "Scripts/events/EventQueue.h"
#include "Scripts/screens/ingame/IngameGUI.h"
#include "Scripts/screens/ingame/ResultGUI.h"
#include "Scripts/screens/ingame/ScoreGUI.h"

namespace GameTests {

class PanelWatch : public Quabb::IOnGamePausedListener {
public:
    struct Count {
        int shows = 0;
        int hides = 0;
    };
    Count pause;

    PanelWatch() { Quabb::EventQueue::OnGamePausedListeners().Add(this); }
    ~PanelWatch() override { Quabb::EventQueue::OnGamePausedListeners().Remove(this); }
    PanelWatch(const PanelWatch&) = delete;
    PanelWatch& operator=(const PanelWatch&) = delete;

    void OnGamePaused(bool paused) override { ++(paused ? pause.shows : pause.hides); }

    static bool ResultShown() {
        return Quabb::UI::ResultGUI::Initialized() && Quabb::UI::ResultGUI::Instance()->IsInitialized();
    }
    static Quabb::UI::IngameGUI* Ingame() { return Quabb::UI::IngameGUI::currentGUI(); }
    static Quabb::UI::ScoreGUI* Score() { return Quabb::UI::ScoreGUI::currentGUI(); }
};

} // namespace GameTests
