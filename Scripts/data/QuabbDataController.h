#pragma once

#include "Scripts/data/QuabbData.h"

#include <memory>

namespace Quabb {

// The owner of the player's record: every game part reads and changes it here. Loaded from the
// local storage on first use (a new record when none is stored). The cosmetic and volume
// setters raise their change events on every write. Main thread only.
class QuabbDataController {
public:
    static QuabbData& Data();
    // Makes `value` the record: stored and saved at once, then the change events of every
    // cosmetic choice and both volumes are raised with its values.
    static void SetData(std::shared_ptr<QuabbData> value);

    static int HairIndex();
    static void HairIndex(int value);
    static int BodyIndex();
    static void BodyIndex(int value);
    static int BackgroundTextureIndex();
    static void BackgroundTextureIndex(int value);
    static int AccessoriesIndex();
    static void AccessoriesIndex(int value);
    static float Sound();
    static void Sound(float value);
    static float Music();
    static void Music(float value);
    static int EndlessBestScore();
    // Stores only a greater value.
    static void EndlessBestScore(int value);
    static int DifficultyBalancer();
    // Stores the value clamped to 0..100.
    static void DifficultyBalancer(int value);
    static const std::optional<std::string>& CloudID();
    static void CloudID(std::optional<std::string> value);

    // Completed maps counted once per map id and only for maps the manifest lists
    // (MapController::KnownMapIds).
    static int CompletedLevelCount();
    // More than 30 completed maps.
    static bool IsEndlessModeUnlocked();
    // The highest counted completed map id; -1 when none.
    static int LastLevelID();
    // The entry of that map, or none.
    static const QuabbLevel* GetCompletedLevel(int id);
    // Keeps the better score and the better star count (stars clamped to 1..3) of the map's
    // entry, adding one on first completion. Not saved here.
    static void MarkLevelCompleted(int levelID, int score, int stars);

    static void MarkTutorialCompleted(int id);
    static void RemoveTutorial(int id);
    static bool IsTutorialCompleted(int id);
    static void ResetTutorials();

    // Writes the record to its file; a failed write is logged and reported as false.
    static bool SaveData();
    // Starts a new record (the stored one cleared) and saves it.
    static void ResetQuabbData();

private:
    static void Replace(std::shared_ptr<QuabbData> value);
};

} // namespace Quabb
