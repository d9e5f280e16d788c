#pragma once

#include "Engine/objects/Ref.h"
#include "ExternalShared/collections/BufferedList.h"
#include "ExternalShared/runtime/behaviours/BasicSingleton.h"
#include "Scripts/events/EventListeners.h"
#include "Scripts/platforms/PlatformTypes.h"
#include "Scripts/player/PlayerForms.h"

#include <memory>

namespace Quabb {

class Platform;
class PlatformData;

// Scores a story map. Every gap between two platforms is worth up to MaxScore: the points at
// stake start at MaxScore when the character leaves a platform and, while its form may not
// stand on the next one, fall with its progress across the gap towards MinScore; what is at
// stake when it passes the next platform's start is added. The score, the points at stake and
// the stars (1 to 3, by the map's thresholds) are announced for the screens. It also tells when
// the character reaches and leaves the last scored platform.
class ScoreController : public BasicSingleton<ScoreController>,
                        public IOnPlayerPositionChangedListener,
                        public IOnPlayerFormChangedListener,
                        public IOnCurrentPlatformIndexChangedListener,
                        public ILeftPlatformListener {
public:
    static constexpr int MaxScore = 1000;
    static constexpr int MinScore = 200;

    // Set to 0 and never read.
    float delta = 0.0f;
    // The scorer's own walk through the platform list, walls included.
    int currentPlatformIndex = 0;
    // A gap is being scored.
    bool checkScore = false;
    PlayerForms currentForm = PlayerForms::None;
    // The kind of the platform at the end of the current gap.
    PlatformTypes currentPlatformType = PlatformTypes::Standard;
    float startX = 0.0f;
    float endX = 0.0f;
    // The last platform whose gap is scored; the gap into the finish after it is not.
    int lastValidPlatformIndex = 0;
    int MaxPossibleScore = 0;
    int Star2Score = 0;
    int Star3Score = 0;
    // The saved best score of this map; 0 when it was never finished.
    int OldScore = 0;

    // After the map's platforms exist: listens, takes the platform list and the matrix, works
    // out the maximum and the thresholds, then Reset().
    void Initialize();
    // A run from the start: nothing at stake, score 0, one star.
    void Reset();
    void Release();

    int possibleScore() const { return m_possibleScore; }
    void possibleScore(int value);
    int Score() const { return m_Score; }
    void Score(int value);
    int StarCount() const { return m_StarCount; }
    void StarCount(int value);

    void OnPlayerPositionChanged(const Engine::Vector3& newPosition) override;
    void OnPlayerFormChanged(PlayerForms previousForm, PlayerForms newForm, bool needAnimation) override;
    void OnCurrentPlatformIndexChanged(int index) override;
    void OnLeftPlatform(int index) override;

    // The points at stake at `x` for a form that does not fit, across a gap from `fromX` (the
    // platform left) to `toX` (the next one's start); a gap without width counts as crossed.
    static int PossibleScoreAt(float x, float fromX, float toX);
    // `percent` of `maximum`, truncated, without overflow.
    static int Threshold(int maximum, int percent);

    // The running game's controller, made on first use and freed with the game.
    static ScoreController& Instance();

private:
    friend class BasicSingleton<ScoreController>;
    struct Held;
    ScoreController() = default;

    const Platform* PlatformAt(int index) const;

    const BufferedList<Engine::Ref<Platform>>* platforms = nullptr;
    std::shared_ptr<PlatformData> collisionMatrix;
    int m_possibleScore = 0;
    int m_StarCount = 1;
    int m_Score = 0;
};

} // namespace Quabb
