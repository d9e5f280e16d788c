/*
 * Turns position events into points and stars. Initialize takes the platform list and the form
 * matrix, works out the thresholds and calls Reset. Each position event first settles the gap
 * being scored, then checks whether the character has passed the end of the current platform and
 * opens the next gap. This walk is driven by x alone; the platform index events only restart the
 * run or report the last scored platform. Score, stake and stars change through setters that store
 * the value before announcing it.
 */
#include "Scripts/scoring/ScoreController.h"

#include "Engine/core/Math.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "Scripts/app/AppController.h"
#include "Scripts/app/MapController.h"
#include "Scripts/data/PlatformData.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/platforms/Platform.h"
#include "Scripts/player/PlayerController.h"

#include <cstdint>
#include <limits>

namespace Quabb {

// A gap from x = 10 to 14 with the character at 11 gives t = 0.25, so 1000 - 800 * 0.25 = 800
// points. Outside the gap the result stays at 1000 or 200.
int ScoreController::PossibleScoreAt(float x, float fromX, float toX) {
    const float span = toX - fromX;
    // Touching platforms leave no gap to cross: the points are as low as they get at once.
    float t = span > 0.0f ? (x - fromX) / span : 1.0f;
    // Written as a negated test so that a NaN also becomes 0 and does not reach the integer
    // conversion.
    if (!(t > 0.0f)) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    const float score = static_cast<float>(MaxScore) + static_cast<float>(MinScore - MaxScore) * t;
    return Engine::Math::TruncateToInt(score);
}

// The product is formed in 64 bits and only then clamped to the int range: 60 percent of 8000 is
// 4800.
int ScoreController::Threshold(int maximum, int percent) {
    const std::int64_t value = static_cast<std::int64_t>(maximum) * percent / 100;
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

void ScoreController::Initialize() {
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
    EventQueue::OnPlayerFormChangedListeners().Add(this);
    EventQueue::OnCurrentPlatformIndexChangedListeners().Add(this);
    EventQueue::LeftPlatformListeners().Add(this);
    platforms = &MapController::PlatformList();
    collisionMatrix = Loader<PlatformData>::Instance();
    const int count = platforms->Length;
    // Ten platforms give 10000 - 2000 = 8000: the scored gaps are the eight that end at platforms
    // 1 to 8, and 8 is also lastValidPlatformIndex.
    MaxPossibleScore = count * MaxScore - 2 * MaxScore;
    lastValidPlatformIndex = count - 2;
    const QuabbLevel* level = QuabbDataController::GetCompletedLevel(AppController::CurrentLevel);
    OldScore = level != nullptr ? level->Score : 0;
    const MapData* map = MapController::CurrentMapData().get();
    // Without a map both thresholds are 0, and the first settled gap then brings all three stars.
    Star2Score = Threshold(MaxPossibleScore, map != nullptr ? map->Start2Score : 0);
    Star3Score = Threshold(MaxPossibleScore, map != nullptr ? map->Start3Score : 0);
    Reset();
}

// currentForm is left alone, so the form from the last form event carries over into the new run.
void ScoreController::Reset() {
    checkScore = false;
    currentPlatformType = PlatformTypes::Standard;
    delta = 0.0f;
    possibleScore(0);
    currentPlatformIndex = 0;
    Score(0);
    StarCount(1);
    // Scoring ends with the last scored platform; a new run listens again.
    EventQueue::OnPlayerPositionChangedListeners().Add(this);
}

void ScoreController::Release() {
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    EventQueue::OnPlayerFormChangedListeners().Remove(this);
    EventQueue::OnCurrentPlatformIndexChangedListeners().Remove(this);
    EventQueue::LeftPlatformListeners().Remove(this);
    platforms = nullptr;
    collisionMatrix.reset();
}

void ScoreController::possibleScore(int value) {
    m_possibleScore = value;
    EventQueue::NotifyOnPossibleChanged(value);
}

void ScoreController::Score(int value) {
    m_Score = value;
    EventQueue::NotifyOnScoreChanged(value);
}

void ScoreController::StarCount(int value) {
    m_StarCount = value;
    EventQueue::NotifyOnStarCountChanged(value);
}

const Platform* ScoreController::PlatformAt(int index) const {
    if (platforms == nullptr || index < 0 || index >= platforms->Length) return nullptr;
    return platforms->Buffer[index].Get();
}

void ScoreController::OnPlayerPositionChanged(const Engine::Vector3& newPosition) {
    const float x = newPosition.x;
    if (checkScore) {
        // Without a matrix no form counts as fitting, and the points fall in every gap.
        const bool fits = collisionMatrix != nullptr &&
                          PlayerController::MayStand(*collisionMatrix, currentPlatformType, currentForm);
        // A form that fits stops the fall; the points do not come back.
        if (!fits) possibleScore(PossibleScoreAt(x, startX, endX));
        // The index was already advanced when the gap opened, so this is the platform at its far
        // end.
        const Platform* target = PlatformAt(currentPlatformIndex);
        if (target != nullptr && x > target->StartOfPlatform.x) {
            checkScore = false;
            // The stake was brought up to date just above. With a form that still does not fit, x
            // is past endX here and exactly MinScore is added.
            Score(m_Score + m_possibleScore);
            // The score must exceed the threshold, not just equal it. The second test sees the
            // star given by the first, so one gap can bring both.
            if (m_Score > Star2Score && m_StarCount == 1) StarCount(2);
            if (m_Score > Star3Score && m_StarCount == 2) StarCount(3);
        }
    }
    // The walk stops at the last scored platform, so it never starts the gap into the finish
    // nor reads past the list, whatever stands second-to-last.
    if (currentPlatformIndex >= lastValidPlatformIndex) return;
    const Platform* current = PlatformAt(currentPlatformIndex);
    const Platform* next = PlatformAt(currentPlatformIndex + 1);
    if (current == nullptr || next == nullptr || !(x > current->EndOfPlatform.x)) return;
    // One event opens at most one gap. If a long step also passes the next platform's start, the
    // following event settles that gap.
    ++currentPlatformIndex;
    checkScore = true;
    delta = 0.0f;
    possibleScore(MaxScore);
    currentPlatformType = next->PlatformType;
    endX = next->StartOfPlatform.x;
    startX = current->EndOfPlatform.x;
}

void ScoreController::OnPlayerFormChanged(PlayerForms, PlayerForms newForm, bool) { currentForm = newForm; }

void ScoreController::OnCurrentPlatformIndexChanged(int index) {
    if (index == 0) Reset();
    if (index == lastValidPlatformIndex) EventQueue::NotifyOnReachedLastPlatform();
}

void ScoreController::OnLeftPlatform(int index) {
    if (index != lastValidPlatformIndex) return;
    EventQueue::OnPlayerPositionChangedListeners().Remove(this);
    EventQueue::NotifyOnLeftLastPlatform();
}

// Being nested, this holder can use the private constructor.
struct ScoreController::Held {
    ScoreController controller;
};

ScoreController& ScoreController::Instance() {
    return FrameworkStatics::StateOf<ScoreController, Held>().controller;
}

} // namespace Quabb
