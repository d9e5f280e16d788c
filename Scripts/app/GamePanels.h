#pragma once

namespace Quabb {

class GameController;

// A screen the run shows and hides (pause, result, HUD, score, progress bar, action bar).
// The screens implement it; until one exists its slot is empty and the calls do nothing.
class IGamePanel {
public:
    virtual ~IGamePanel() = default;
    virtual void InitGUI(GameController& controller) { (void)controller; }
    virtual void Show(bool fade) = 0;
    virtual void Hide(bool fade) = 0;
};

// The panels of the game scene, by role. The holders are not owned: a screen removes itself
// before it goes away. Main thread only.
class GamePanels {
public:
    static inline IGamePanel* Pause = nullptr;
    static inline IGamePanel* Result = nullptr;
    static inline IGamePanel* Ingame = nullptr;
    static inline IGamePanel* Score = nullptr;
    static inline IGamePanel* Progressbar = nullptr;
    static inline IGamePanel* Actionbar = nullptr;

    static void Show(IGamePanel* panel, bool fade = false) {
        if (panel != nullptr) panel->Show(fade);
    }
    static void Hide(IGamePanel* panel, bool fade = false) {
        if (panel != nullptr) panel->Hide(fade);
    }
    static void ResetForTests() { Pause = Result = Ingame = Score = Progressbar = Actionbar = nullptr; }
};

} // namespace Quabb
