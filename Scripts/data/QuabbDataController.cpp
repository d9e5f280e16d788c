/*
 * Keeps one shared player's record and routes reads and changes of it through Data(), which
 * fetches it from the storage on first use. The cosmetic and volume setters change the record in
 * memory and raise an event; reaching the disk takes a separate SaveData call, which also writes
 * the cloud copy. Replacing the whole record goes through Replace, which updates the storage, the
 * audio volumes and a pending endless score together. Progress queries count completed maps
 * against the manifest's ids, while the lookup of a single map reads the raw list.
 */
#include "Scripts/data/QuabbDataController.h"

#include "Engine/core/Log.h"
#include "ExternalShared/collections/text/IntExtension.h"
#include "ExternalShared/media/audio/AudioManager.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "Scripts/app/MapController.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/services/LoginFeatures.h"

#include <algorithm>
#include <unordered_set>

namespace Quabb {

namespace {

using Vexo::Extensions::IntExtension;

// Returns a reference to the slot itself, so assigning to or resetting the result changes which
// record the whole class works on.
std::shared_ptr<QuabbData>& Current() {
    return FrameworkStatics::StateOf<QuabbDataController, std::shared_ptr<QuabbData>>();
}

// The completed maps that count: one per map id, only maps the manifest lists (a record from
// outside may repeat an entry or name a map that does not exist).
template <class Visit> void ForEachCountedLevel(const QuabbData& data, Visit visit) {
    if (!data.CompletedLevels || data.CompletedLevels->empty()) return;
    // This set is a local copy used up by the loop: erasing an id makes its first entry count and
    // later repeats fail. With known ids 1, 2, 3 and entries 2, 2, 9, only the first 2 is visited.
    std::unordered_set<int> known = MapController::KnownMapIds();
    for (const QuabbLevel& level : *data.CompletedLevels)
        if (known.erase(level.ID) != 0) visit(level);
}

} // namespace

QuabbData& QuabbDataController::Data() {
    std::shared_ptr<QuabbData>& current = Current();
    if (!current) current = StorageManager::Data<QuabbData>();
    return *current;
}

void QuabbDataController::SetData(std::shared_ptr<QuabbData> value) {
    if (!value) return;
    Replace(std::move(value));
    // value has been moved from by now, so the record is read again through Data(). This also
    // makes the events carry the values as they stand after the storage has taken the record in.
    const QuabbData& data = Data();
    EventQueue::NotifyOnBodyIndexChanged(data.BodyIndex);
    EventQueue::NotifyOnHairIndexChanged(data.HairIndex);
    EventQueue::NotifyOnBackgroundTextureIndexChanged(data.BackgroundTextureIndex);
    EventQueue::NotifyOnAccessoriesIndexChanged(data.AccessoriesIndex);
    EventQueue::NotifyOnSoundChanged(data.Sound);
    EventQueue::NotifyOnMusicChanged(data.Music);
}

// Raises no change events itself; SetData adds them afterwards. The volumes are passed on only
// after the storage call, so that they are read once the record has been rebuilt.
void QuabbDataController::Replace(std::shared_ptr<QuabbData> value) {
    // The storage rebuilds the new record, which brings outside values into range.
    Current() = value;
    StorageManager::Set<QuabbData>(value, true);
    AudioManager::SetMusicVolume(value->Music);
    AudioManager::SetSoundEffectsVolume(value->Sound);
    LoginFeatures::PostPendingEndlessBest(*value);
}

int QuabbDataController::HairIndex() { return Data().HairIndex; }
void QuabbDataController::HairIndex(int value) {
    // As in the other setters with events, the store comes before the event, so a handler that
    // reads the record back finds the new value.
    Data().HairIndex = value;
    EventQueue::NotifyOnHairIndexChanged(value);
}
int QuabbDataController::BodyIndex() { return Data().BodyIndex; }
void QuabbDataController::BodyIndex(int value) {
    Data().BodyIndex = value;
    EventQueue::NotifyOnBodyIndexChanged(value);
}
int QuabbDataController::BackgroundTextureIndex() { return Data().BackgroundTextureIndex; }
void QuabbDataController::BackgroundTextureIndex(int value) {
    Data().BackgroundTextureIndex = value;
    EventQueue::NotifyOnBackgroundTextureIndexChanged(value);
}
int QuabbDataController::AccessoriesIndex() { return Data().AccessoriesIndex; }
void QuabbDataController::AccessoriesIndex(int value) {
    Data().AccessoriesIndex = value;
    EventQueue::NotifyOnAccessoriesIndexChanged(value);
}
float QuabbDataController::Sound() { return Data().Sound; }
void QuabbDataController::Sound(float value) {
    Data().Sound = value;
    EventQueue::NotifyOnSoundChanged(value);
}
float QuabbDataController::Music() { return Data().Music; }
void QuabbDataController::Music(float value) {
    Data().Music = value;
    EventQueue::NotifyOnMusicChanged(value);
}
int QuabbDataController::EndlessBestScore() { return Data().EndlessBestScore; }
void QuabbDataController::EndlessBestScore(int value) {
    if (value > Data().EndlessBestScore) Data().EndlessBestScore = value;
}
int QuabbDataController::DifficultyBalancer() { return Data().DifficultyBalancer; }
void QuabbDataController::DifficultyBalancer(int value) {
    Data().DifficultyBalancer = std::clamp(value, 0, 100);
}
const std::optional<std::string>& QuabbDataController::CloudID() { return Data().CloudID; }
void QuabbDataController::CloudID(std::optional<std::string> value) { Data().CloudID = std::move(value); }

int QuabbDataController::CompletedLevelCount() {
    int count = 0;
    ForEachCountedLevel(Data(), [&count](const QuabbLevel&) { ++count; });
    return count;
}

// The comparison is strict: 30 counted maps are not enough, the 31st unlocks the mode.
bool QuabbDataController::IsEndlessModeUnlocked() { return CompletedLevelCount() > 30; }

int QuabbDataController::LastLevelID() {
    int last = -1;
    ForEachCountedLevel(Data(), [&last](const QuabbLevel& level) { last = std::max(last, level.ID); });
    return last;
}

const QuabbLevel* QuabbDataController::GetCompletedLevel(int id) {
    const auto& levels = Data().CompletedLevels;
    if (!levels) return nullptr;
    // Entries for maps the manifest does not list are found here too, unlike in the counts. The
    // pointer leads into the vector, so a later MarkLevelCompleted that adds an entry can leave it
    // dangling; use it at once.
    for (const QuabbLevel& level : *levels)
        if (level.ID == id) return &level;
    return nullptr;
}

void QuabbDataController::MarkLevelCompleted(int levelID, int score, int stars) {
    auto& levels = Data().CompletedLevels;
    if (!levels) levels = std::vector<QuabbLevel>{};
    stars = std::clamp(stars, 1, 3);
    for (QuabbLevel& level : *levels) {
        if (level.ID == levelID) {
            // Score and stars are kept independently, so they may come from different runs: a
            // stored 500 with 1 star, followed by 300 with 3 stars, becomes 500 with 3 stars.
            level.Score = std::max(level.Score, score);
            level.Stars = std::max(level.Stars, stars);
            return;
        }
    }
    levels->push_back(QuabbLevel{levelID, score, stars});
}

void QuabbDataController::MarkTutorialCompleted(int id) {
    // Seen tutorials are bits of a single int, so marking one rewrites that int and leaves saving
    // to the caller.
    Data().TutorialsSeen = IntExtension::AddBit(Data().TutorialsSeen, id);
}
void QuabbDataController::RemoveTutorial(int id) {
    Data().TutorialsSeen = IntExtension::RemoveBit(Data().TutorialsSeen, id);
}
bool QuabbDataController::IsTutorialCompleted(int id) {
    return IntExtension::HasBit(Data().TutorialsSeen, id);
}
void QuabbDataController::ResetTutorials() { Data().TutorialsSeen = 0; }

bool QuabbDataController::SaveData() {
    // Called only for its effect: it makes sure a record has been fetched before the storage is
    // asked to save it.
    Data();
    const bool saved = StorageManager::Save<QuabbData>();
    // A full disk or a read-only folder must not lose progress silently.
    if (!saved) Engine::Log::Error("QuabbDataController: the player's record could not be saved");
    // The cloud copy is written even after a failed local save, and the returned flag speaks only
    // for the local file.
    LoginFeatures::WriteCloudCopy(Data());
    return saved;
}

void QuabbDataController::ResetQuabbData() {
    StorageManager::Clear<QuabbData>();
    // The old record is let go before the storage is asked for data again, so that Replace
    // installs what the storage gives after the clear.
    Current().reset();
    Replace(StorageManager::Data<QuabbData>());
    SaveData();
}

} // namespace Quabb
