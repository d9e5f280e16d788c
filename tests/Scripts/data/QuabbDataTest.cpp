// The saved record: its rules, the events of its setters, the JSON it is stored as, and what
// happens to a stored record that cannot be read.

#include "support/GameFixture.h"

#include "Engine/json/EngineJson.h"
#include "ExternalShared/runtime/startup/Global.h"
#include "Scripts/data/MapManifest.h"
#include "Scripts/data/QuabbData.h"
#include "Scripts/pictures/Images.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>

namespace GameTests {

namespace {

using Quabb::EventQueue;
using Quabb::QuabbData;
using Quabb::QuabbDataController;

// Writes down every cosmetic and volume event it hears, in order.
class ChangeJournal : public Quabb::IHairIndexListener,
                      public Quabb::IBodyIndexListener,
                      public Quabb::IBackgroundTextureIndexListener,
                      public Quabb::IAccessoriesIndexListener,
                      public Quabb::ISoundChangedListener,
                      public Quabb::IMusicChangedListener {
public:
    ChangeJournal() {
        // Registration happens on construction, so the journal hears only what is raised after it
        // is declared. The tests therefore call Data() first and create the journal second, which
        // keeps events of that first access out of the list.
        EventQueue::HairIndexListeners().Add(this);
        EventQueue::BodyIndexListeners().Add(this);
        EventQueue::BackgroundTextureIndexListeners().Add(this);
        EventQueue::AccessoriesIndexListeners().Add(this);
        EventQueue::SoundChangedListeners().Add(this);
        EventQueue::MusicChangedListeners().Add(this);
    }
    void OnHairIndexChanged(int to) override { Note("hair", to); }
    void OnBodyIndexChanged(int to) override { Note("body", to); }
    void OnBackgroundTextureIndexChanged(int to) override { Note("background", to); }
    void OnAccessoriesIndexChanged(int to) override { Note("accessory", to); }
    void OnSoundChanged(float value) override { Note("sound", value); }
    void OnMusicChanged(float value) override { Note("music", value); }

    std::vector<std::string> seen;

private:
    template <class V> void Note(const char* what, V value) {
        // std::to_string prints an int plainly and a float with six decimals, so the expected
        // texts read hair=2 but music=0.250000.
        seen.push_back(std::string(what) + "=" + std::to_string(value));
    }
};

class QuabbDataTest : public GameFixture {
protected:
    std::string RecordFile() const {
        // The path is asked of the storage by type rather than spelled out, so the tests that
        // read, plant or look for the file follow the storage's own naming.
        return StorageManager::GetFileName(Engine::Reflect::TypeOf<QuabbData>());
    }
    // Picture tables of four skins, two backgrounds and three accessories.
    static void GiveCosmeticTables() {
        Quabb::Images& images = Quabb::Images::Instance();
        // The sizes set the valid ranges: 0 to 3 for both hair and body, which share the skins,
        // and 0 to 1 for backgrounds. The tables belong to the current game, so a test that starts
        // another must call this again.
        images.QuabbTextures.resize(4);
        images.IngameBackgroundTextures.resize(2);
        // An empty answer means that there is no such accessory, which is how an index is found to
        // be out of range. Valid are 0 to 2, and only 1 needs hair.
        images.AccessoryNeedsHair = [](int index) -> std::optional<bool> {
            if (index < 0 || index >= 3) return std::nullopt;
            return index == 1;
        };
    }
    // A stored manifest listing exactly these maps.
    static void StoreManifest(std::initializer_list<int> ids) {
        // The completed-map count, endless mode and the last map ignore IDs that this list lacks.
        // Storing another manifest changes their answers without touching the record.
        auto manifest = std::make_shared<Quabb::MapManifest>();
        for (int id : ids)
            manifest->Info.push_back({"0.11", 1, id});
        StorageManager::Set<Quabb::MapManifest>(manifest, true);
    }
};

TEST_F(QuabbDataTest, NewRecordStartsWithTheDefaults) {
    const QuabbData& data = QuabbDataController::Data();
    // -1 means no accessory, as 0 is already the first one. The completed list starts present but
    // empty, which is a different state from no list at all.
    EXPECT_EQ(data.AccessoriesIndex, -1);
    EXPECT_EQ(data.Sound, 1.0f);
    EXPECT_EQ(data.Music, 0.5f);
    EXPECT_EQ(data.DifficultyBalancer, 100);
    ASSERT_TRUE(data.CompletedLevels.has_value());
    EXPECT_TRUE(data.CompletedLevels->empty());
    EXPECT_FALSE(data.CloudID.has_value());
    EXPECT_TRUE(QuabbData::IsUserId(data.UserID)) << data.UserID;
    EXPECT_EQ(Global::UserId(), data.UserID) << "the framework's user id follows the record";
    // -1 stands for no completed map, since 0 is a map ID, and a map not completed gives a null
    // pointer that callers must check.
    EXPECT_EQ(QuabbDataController::LastLevelID(), -1);
    EXPECT_EQ(QuabbDataController::GetCompletedLevel(0), nullptr);
}

TEST_F(QuabbDataTest, CompletedMapsKeepTheBestScoreAndStars) {
    struct Completion {
        int id, score, stars;
    };
    struct Case {
        const char* name;
        std::vector<Completion> completions;
        int id, score, stars;
    };
    // Score and stars each keep their own maximum: 1500 points with 2 stars, then 2100 with 1,
    // leaves 2100 and 2, a pair that no single run reached. Stars are held to the range 1 to 3.
    const std::vector<Case> cases = {
        {"better score, fewer stars keeps both bests", {{4, 1500, 2}, {4, 2100, 1}}, 4, 2100, 2},
        {"no stars count as one", {{1, 10, 0}}, 1, 10, 1},
        {"more than three stars count as three", {{2, 10, 5}}, 2, 10, 3},
        {"a worse second run changes nothing", {{3, 900, 3}, {3, 100, 1}}, 3, 900, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuabbDataController::Data().CompletedLevels = std::vector<Quabb::QuabbLevel>{};
        for (const Completion& done : c.completions)
            QuabbDataController::MarkLevelCompleted(done.id, done.score, done.stars);
        EXPECT_EQ(QuabbDataController::CompletedLevelCount(), 1);
        const Quabb::QuabbLevel* level = QuabbDataController::GetCompletedLevel(c.id);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->Score, c.score);
        EXPECT_EQ(level->Stars, c.stars);
    }
}

TEST_F(QuabbDataTest, EndlessModeOpensWithTheThirtyFirstMap) {
    // IDs 0 to 29 make 30 maps, one short. Replaying map 7 shows that different maps are counted
    // and not completions; map 30 is the 31st.
    for (int id = 0; id < 30; ++id)
        QuabbDataController::MarkLevelCompleted(id, 100, 1);
    EXPECT_FALSE(QuabbDataController::IsEndlessModeUnlocked());
    QuabbDataController::MarkLevelCompleted(7, 200, 2); // again: still 30 maps
    EXPECT_FALSE(QuabbDataController::IsEndlessModeUnlocked());
    QuabbDataController::MarkLevelCompleted(30, 100, 1);
    EXPECT_TRUE(QuabbDataController::IsEndlessModeUnlocked());
    EXPECT_EQ(QuabbDataController::LastLevelID(), 30);
}

TEST_F(QuabbDataTest, RecordWithoutAListGetsOneAtTheFirstCompletion) {
    QuabbDataController::Data().CompletedLevels.reset();
    // The queries treat a missing list as an empty one, but MarkLevelCompleted has to create it
    // before it can add the map.
    EXPECT_EQ(QuabbDataController::CompletedLevelCount(), 0);
    EXPECT_EQ(QuabbDataController::GetCompletedLevel(5), nullptr);
    EXPECT_EQ(QuabbDataController::LastLevelID(), -1);
    QuabbDataController::MarkLevelCompleted(5, 300, 2);
    ASSERT_TRUE(QuabbDataController::Data().CompletedLevels.has_value());
    EXPECT_EQ(QuabbDataController::LastLevelID(), 5);
}

TEST_F(QuabbDataTest, ClampsAndOneWayValues) {
    QuabbDataController::EndlessBestScore(500);
    // The best score only moves up, so writing 200 after 500 is ignored. The difficulty value can
    // move both ways and is clamped to 0 to 100.
    QuabbDataController::EndlessBestScore(200);
    EXPECT_EQ(QuabbDataController::EndlessBestScore(), 500);
    const std::vector<std::pair<int, int>> balancer = {{150, 100}, {-5, 0}, {42, 42}};
    for (const auto& [written, stored] : balancer) {
        QuabbDataController::DifficultyBalancer(written);
        EXPECT_EQ(QuabbDataController::DifficultyBalancer(), stored) << written;
    }
}

TEST_F(QuabbDataTest, TutorialBits) {
    QuabbDataController::MarkTutorialCompleted(2);
    QuabbDataController::MarkTutorialCompleted(4);
    EXPECT_TRUE(QuabbDataController::IsTutorialCompleted(2));
    EXPECT_FALSE(QuabbDataController::IsTutorialCompleted(3));
    // 34 modulo 32 is 2, and bit 2 was set above. Tutorial numbers 32 apart share one bit, so
    // completing one also marks the other.
    EXPECT_TRUE(QuabbDataController::IsTutorialCompleted(34)) << "the bit number is taken modulo 32";
    // The mask is 4 + 16 = 20 here, and clearing bit 2 must leave 16, so tutorial 4 stays done.
    QuabbDataController::RemoveTutorial(2);
    EXPECT_FALSE(QuabbDataController::IsTutorialCompleted(2));
    EXPECT_TRUE(QuabbDataController::IsTutorialCompleted(4));
    QuabbDataController::ResetTutorials();
    EXPECT_EQ(QuabbDataController::Data().TutorialsSeen, 0);
}

TEST_F(QuabbDataTest, SettersRaiseTheirEventOnEveryWrite) {
    QuabbDataController::Data();
    ChangeJournal journal;
    QuabbDataController::HairIndex(2);
    // The same value a second time still raises the event, so listeners must cope with a change
    // that changes nothing.
    QuabbDataController::HairIndex(2);
    QuabbDataController::AccessoriesIndex(1);
    QuabbDataController::Music(0.25f);
    EXPECT_EQ(journal.seen, (std::vector<std::string>{"hair=2", "hair=2", "accessory=1", "music=0.250000"}));
    EXPECT_EQ(QuabbDataController::HairIndex(), 2);
}

// A record from outside (a cloud copy) is brought into range and announces every cosmetic
// choice and both volumes, so nothing that shows them stays stale.
TEST_F(QuabbDataTest, ReplacingTheRecordInstallsSafeValuesAndTellsEveryone) {
    GiveCosmeticTables();
    QuabbDataController::Data();
    ChangeJournal journal;
    auto incoming = std::make_shared<QuabbData>();
    incoming->BodyIndex = 3;
    incoming->HairIndex = -7;
    incoming->BackgroundTextureIndex = 1;
    incoming->AccessoriesIndex = 2;
    incoming->Sound = 7.0f;
    incoming->Music = -1.0f;
    incoming->DifficultyBalancer = 400;
    incoming->UserID = "not an id";
    incoming->CompletedLevels = std::vector<Quabb::QuabbLevel>{{1, 50, 9}};
    QuabbDataController::SetData(incoming);

    // The events carry the corrected values: hair -7 becomes 0, sound 7 becomes 1 and music -1
    // becomes 0. Each comes once and in this order, and a listener never sees the raw number.
    EXPECT_EQ(journal.seen, (std::vector<std::string>{"body=3", "hair=0", "background=1", "accessory=2",
                                                      "sound=1.000000", "music=0.000000"}));
    const QuabbData& data = QuabbDataController::Data();
    // The controller keeps the very object it was given and corrects it in place, so the caller's
    // pointer shares the live record from then on.
    EXPECT_EQ(&data, incoming.get());
    EXPECT_EQ(data.DifficultyBalancer, 100);
    EXPECT_TRUE(QuabbData::IsUserId(data.UserID));
    EXPECT_EQ(QuabbDataController::GetCompletedLevel(1)->Stars, 3);
    EXPECT_TRUE(std::filesystem::exists(RecordFile())) << "a replaced record is saved at once";
}

TEST_F(QuabbDataTest, StoredAsOneLetterJsonAndReadBack) {
    GiveCosmeticTables();
    QuabbDataController::MarkLevelCompleted(6, 1234, 2);
    QuabbDataController::AccessoriesIndex(2);
    QuabbDataController::Sound(0.75f);
    QuabbDataController::CloudID(std::string("cloud-7"));
    QuabbDataController::MarkTutorialCompleted(2);
    // Copied as a string, because NextGame() lets go of the record that a reference would point
    // into.
    const std::string userId = QuabbDataController::Data().UserID;
    ASSERT_TRUE(QuabbDataController::SaveData());

    const std::string text = ReadFile(RecordFile());
    for (const char* key : {"\"a\"", "\"o\"", "\"p\"", "\"i\"", "\"n\""})
        EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;

    // A new process: nothing held, the file read again by a game with the same pictures.
    NextGame();
    // Must come before Data(), whose first call reads the file and checks the indices. With no
    // tables, accessory 2 would come back as -1.
    GiveCosmeticTables();
    const QuabbData& back = QuabbDataController::Data();
    EXPECT_EQ(back.UserID, userId);
    EXPECT_EQ(back.AccessoriesIndex, 2);
    EXPECT_EQ(back.Sound, 0.75f);
    EXPECT_EQ(back.CloudID, std::optional<std::string>("cloud-7"));
    EXPECT_TRUE(QuabbDataController::IsTutorialCompleted(2));
    ASSERT_NE(QuabbDataController::GetCompletedLevel(6), nullptr);
    EXPECT_EQ(QuabbDataController::GetCompletedLevel(6)->Score, 1234);
}

// A record from outside (a stored file, the cloud copy) names its cosmetic choices by index: an
// index stays only when its table has it, and without a table it is the default.
TEST_F(QuabbDataTest, CosmeticIndicesFromOutsideStayInsideTheirTables) {
    struct Case {
        const char* name;
        bool tables;
        int hair, body, background, accessory;
        int hairAfter, bodyAfter, backgroundAfter, accessoryAfter;
    };
    // Four skins make 4 the first bad hair and body index, two backgrounds make it 2 and three
    // accessories 3. A bad index goes to the default, 0 or for accessories -1, and not to the
    // nearest valid one: hair 4 becomes 0, not 3.
    const std::vector<Case> cases = {
        {"inside every table", true, 3, 1, 1, 2, 3, 1, 1, 2},
        {"no accessory stays none", true, 0, 0, 0, -1, 0, 0, 0, -1},
        {"a billion is past every table", true, 1000000000, 1000000000, 1000000000, 1000000000, 0, 0, 0, -1},
        {"just past the end", true, 4, 4, 2, 3, 0, 0, 0, -1},
        {"below the first entry", true, -1, -7, -2, -5, 0, 0, 0, -1},
        {"no tables yet: the defaults", false, 3, 1, 1, 2, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A game of its own: the tables are the game's.
        host.reset();
        // The old host is gone before this one is built; assigning alone would construct the new
        // game while the old one still existed.
        host = std::make_unique<Engine::Host>();
        if (c.tables) GiveCosmeticTables();
        QuabbData record;
        record.HairIndex = c.hair;
        record.BodyIndex = c.body;
        record.BackgroundTextureIndex = c.background;
        record.AccessoriesIndex = c.accessory;
        record.Sanitize();
        EXPECT_EQ(record.HairIndex, c.hairAfter);
        EXPECT_EQ(record.BodyIndex, c.bodyAfter);
        EXPECT_EQ(record.BackgroundTextureIndex, c.backgroundAfter);
        EXPECT_EQ(record.AccessoriesIndex, c.accessoryAfter);
    }
}

// Completed maps from outside count once per map and only for maps the manifest lists, so a
// hand-made record cannot open endless mode or the last map.
TEST_F(QuabbDataTest, CompletedMapsFromOutsideCountOncePerKnownMap) {
    using Levels = std::vector<Quabb::QuabbLevel>;
    // All 31 entries name map 3, with scores from 0 to 3000 and stars going round 1, 2, 3.
    // Counting entries would reach the 31 that open endless mode; counting maps gives 1.
    Levels sameMapOften;
    for (int i = 0; i < 31; ++i)
        sameMapOften.push_back({3, 100 * i, 1 + i % 3});
    Levels thirtyOneMaps;
    for (int id = 0; id < 31; ++id)
        thirtyOneMaps.push_back({id, 10, 1});
    // Only map 1 is in the manifest stored below. The largest int would win as the last map if IDs
    // were not checked, and -4 and 999 lie on either side of the listed 0 to 30.
    Levels unknownMaps = {{2147483647, 10, 3}, {-4, 10, 3}, {999, 10, 3}, {1, 50, 2}};
    struct Case {
        const char* name;
        Levels levels;
        int count;
        bool endless;
        int last;
    };
    const std::vector<Case> cases = {
        {"31 entries of one map are one map", sameMapOften, 1, false, 3},
        {"31 different known maps open endless mode", thirtyOneMaps, 31, true, 30},
        {"maps the manifest does not list do not count", unknownMaps, 1, false, 1},
    };
    std::initializer_list<int> manifest = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                           16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    StoreManifest(manifest);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, since SetData keeps and corrects the one it gets.
        auto incoming = std::make_shared<QuabbData>();
        incoming->CompletedLevels = c.levels;
        QuabbDataController::SetData(incoming);
        EXPECT_EQ(QuabbDataController::CompletedLevelCount(), c.count);
        EXPECT_EQ(QuabbDataController::IsEndlessModeUnlocked(), c.endless);
        EXPECT_EQ(QuabbDataController::LastLevelID(), c.last);
    }
    // The repeats of one map become one entry with their best score and stars.
    auto incoming = std::make_shared<QuabbData>();
    incoming->CompletedLevels = sameMapOften;
    // With map 7 put in front, 32 entries shrink to two. The repeats fold into the place where
    // their map first appeared, and the best of 100 * i for i up to 30 is 3000.
    incoming->CompletedLevels->insert(incoming->CompletedLevels->begin(), {7, 5, 1});
    QuabbDataController::SetData(incoming);
    const Levels& kept = *QuabbDataController::Data().CompletedLevels;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].ID, 7) << "the first entry keeps its place";
    EXPECT_EQ(kept[1].ID, 3);
    EXPECT_EQ(kept[1].Score, 3000);
    EXPECT_EQ(kept[1].Stars, 3);
    // A map the manifest does not list yet is kept for a later manifest that does.
    incoming = std::make_shared<QuabbData>();
    incoming->CompletedLevels = unknownMaps;
    QuabbDataController::SetData(incoming);
    // All four entries stay in the record although just one counts at this point: the manifest is
    // consulted when maps are counted, not when the record is taken in. Dropping unknown maps here
    // would lose the progress on them.
    EXPECT_EQ(QuabbDataController::Data().CompletedLevels->size(), unknownMaps.size());
    // Now 1 and 999 count with no further SetData. 999 precedes 1 in the list and is still the
    // last map, so the highest known ID decides and not the position.
    StoreManifest({1, 999});
    EXPECT_EQ(QuabbDataController::CompletedLevelCount(), 2);
    EXPECT_EQ(QuabbDataController::LastLevelID(), 999);
}

TEST_F(QuabbDataTest, EmptyStoredRecordIsWarnedAboutAndKeptAside) {
    // The folder has to exist before the file can be planted in it, and both must be in place
    // before the first Data(), which reads the stored record.
    std::filesystem::create_directories(Documents());
    WriteFile(RecordFile(), "");
    const QuabbData& data = QuabbDataController::Data();
    EXPECT_TRUE(QuabbData::IsUserId(data.UserID)) << "a new record";
    EXPECT_TRUE(std::filesystem::exists(RecordFile() + ".corrupt"));
    const auto& lines = Engine::Log::Captured();
    // The count must be exactly 1, so warning twice about the same file would fail too.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const Engine::LogEntry& line) {
                                return line.level == Engine::LogLevel::Warning &&
                                       line.message.find("is empty") != std::string::npos;
                            }),
              1);
}

TEST_F(QuabbDataTest, CorruptStoredRecordIsKeptAsideAndANewOneStarts) {
    std::filesystem::create_directories(Documents());
    // The JSON breaks off inside a nested object, so it cannot be parsed. Unlike the empty file it
    // has content to preserve, hence the byte-for-byte comparison below.
    WriteFile(RecordFile(), "{\"a\": [ {\"a\": 1, ");
    const QuabbData& data = QuabbDataController::Data();
    EXPECT_EQ(data.DifficultyBalancer, 100);
    EXPECT_TRUE(QuabbData::IsUserId(data.UserID));
    EXPECT_EQ(ReadFile(RecordFile() + ".corrupt"), "{\"a\": [ {\"a\": 1, ")
        << "the player's old bytes are kept";
}

TEST_F(QuabbDataTest, FailedSaveIsReportedAndLogged) {
    // The record is obtained while the folder is still usable, so the failure below comes from
    // saving alone.
    QuabbDataController::Data();
    // The documents folder becomes a plain file: nothing can be written inside it.
    std::filesystem::remove_all(Documents());
    WriteFile(Folder().string() + "/Documents", "in the way");
    EXPECT_FALSE(QuabbDataController::SaveData());
    EXPECT_TRUE(Engine::Log::Contains("could not be saved", Engine::LogLevel::Error));
}

TEST_F(QuabbDataTest, ResetStartsAFreshSavedRecord) {
    QuabbDataController::MarkLevelCompleted(1, 10, 1);
    // A copy of the text, since the reset replaces the record. A different ID afterwards shows
    // that a new record was made, not the old one emptied.
    const std::string oldId = QuabbDataController::Data().UserID;
    QuabbDataController::ResetQuabbData();
    EXPECT_EQ(QuabbDataController::CompletedLevelCount(), 0);
    EXPECT_NE(QuabbDataController::Data().UserID, oldId);
    EXPECT_TRUE(std::filesystem::exists(RecordFile()));
}

} // namespace

} // namespace GameTests
