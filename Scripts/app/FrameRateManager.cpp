/*
 * Raises the rate to the gameplay value on a press and puts the earlier one back on release.
 */
#include "Scripts/app/FrameRateManager.h"

#include "Engine/loop/Time.h"

namespace Quabb {

void FrameRateManager::Initialize() { Instance().SetGameplayFrameRate(); }

void FrameRateManager::SetFrameRate(int fps) {
    CurrentFrameRate = fps;
    Engine::Time::SetTargetFrameRate(fps);
}

void FrameRateManager::OnPointerPress(int, bool, const Engine::Vector3&) {
    // Saved before the switch, which overwrites CurrentFrameRate; OnPointerRelease compares the
    // two.
    PrevFrameRate = CurrentFrameRate;
    if (CurrentFrameRate != GAMEPLAY_FRAME_RATE) SetGameplayFrameRate();
}

void FrameRateManager::OnPointerRelease(int, const Engine::Vector3&) {
    if (PrevFrameRate != CurrentFrameRate) RestorePreviousFrameRate();
}

} // namespace Quabb
