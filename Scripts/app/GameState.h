#pragma once

namespace Quabb {

// The flags of the running map that game parts and screens share. The two accessors raise
// their event on every write, also when the value does not change.
class GameState {
public:
    static inline int LastFinishedLevel = -2;
    static inline bool IsEndlessMode = false;
    static inline bool IsPauseMode = false;
    static inline bool IsFirstDeath = false;
    static inline bool IsFromVideo = false;
    static inline bool CheatMode = false;
    static inline bool IsInGame = false;

    static bool IsPaused() { return _IsPaused; }
    // Raises the game-paused event with the value.
    static void IsPaused(bool value);
    static bool hasHighlight() { return s_HighlightActivated; }
    // Raises the highlight-changed event with the value.
    static void hasHighlight(bool value);

    // Clears the flags of one visit (the two accessors through their events);
    // LastFinishedLevel and CheatMode keep their values.
    static void Reset();

private:
    // Back to the start values (without events) as each game ends, so the next one starts clean.
    static void RestoreStartValues();
    static const bool restoresWithEachHost;
    static inline bool _IsPaused = false;
    static inline bool s_HighlightActivated = false;
};

} // namespace Quabb
