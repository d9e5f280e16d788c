/*
 * Holds the current and the previous target frame rate for the whole game and switches between
 * them as a pointer goes down and up. The named setters all end in SetFrameRate.
 */
#pragma once

#include "ExternalShared/runtime/behaviours/BasicSingleton.h"
#include "Scripts/events/EventListeners.h"

namespace Quabb {

// Keeps the target frame rate; every rate the game asks for is 60.
class FrameRateManager : public BasicSingleton<FrameRateManager>,
                         public IPointerPressListener,
                         public IPointerReleaseListener {
public:
    static constexpr int GAMEPLAY_FRAME_RATE = 60;
    static constexpr int UI_FRAME_RATE = 60;
    static constexpr int LOW_FRAME_RATE = 60;

    static inline int CurrentFrameRate = 0;
    static inline int PrevFrameRate = 0;

    static void Initialize();
    void SetGameplayFrameRate() { SetFrameRate(GAMEPLAY_FRAME_RATE); }
    void SetUIFrameRate() { SetFrameRate(UI_FRAME_RATE); }
    void SetLowFrameRate() { SetFrameRate(LOW_FRAME_RATE); }
    void SetFrameRate(int fps);
    // Goes through SetFrameRate too, so both fields are equal afterwards and a further release
    // changes nothing.
    void RestorePreviousFrameRate() { SetFrameRate(PrevFrameRate); }

    void OnPointerPress(int id, bool isGUIHit, const Engine::Vector3& position) override;
    void OnPointerRelease(int id, const Engine::Vector3& position) override;
};

} // namespace Quabb
