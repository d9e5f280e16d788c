#pragma once

#if QUABB_DEBUG_TOOLS

namespace Quabb {

// The game's debug-console variables: cheat mode, the advert interval and the difficulty
// balancer, none kept by the console between runs. Development builds only.
class Variables {
public:
    static constexpr const char* CheatMode = "CheatMode";
    static constexpr const char* TimeTillNextAds = "TimeTillNextAds";
    static constexpr const char* DifficultyBalancer = "DifficultyBalancer";

    // Makes the three variables on the current host's console (first use) and attaches their
    // change hooks.
    static void AddHooks();
    // The console shows the game's live values.
    static void RefreshVariable();
};

} // namespace Quabb

#endif
