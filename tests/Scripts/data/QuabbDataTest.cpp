// The saved record: its rules, the events of its setters, the JSON it is stored as, and what
// happens to a stored record that cannot be read.

#include "support/GameFixture.h"

#include "Engine/json/EngineJson.h"
#include "ExternalShared/runtime/startup/Global.h"
#include "Scripts/data/QuabbData.h"

#include <filesystem>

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
        seen.push_back(std::string(what) + "=" + std::to_string(value));
    }
};

class QuabbDataTest : public GameFixture {
protected:
    std::string RecordFile() const {
        return StorageManager::GetFileName(Engine::Reflect::TypeOf<QuabbData>());
    }
};

TEST_F(QuabbDataTest, NewRecordStartsWithTheDefaults) {
    const QuabbData& data = QuabbDataController::Data();
    EXPECT_EQ(data.AccessoriesIndex, -1);
    EXPECT_EQ(data.Sound, 1.0f);
    EXPECT_EQ(data.Music, 0.5f);
    EXPECT_EQ(data.DifficultyBalancer, 100);
    ASSERT_TRUE(data.CompletedLevels.has_value());
    EXPECT_TRUE(data.CompletedLevels->empty());
    EXPECT_FALSE(data.CloudID.has_value());
    EXPECT_TRUE(QuabbData::IsUserId(data.UserID)) << data.UserID;
    EXPECT_EQ(Global::UserId(), data.UserID) << "the framework's user id follows the record";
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
    EXPECT_EQ(QuabbDataController::CompletedLevelCount(), 0);
    EXPECT_EQ(QuabbDataController::GetCompletedLevel(5), nullptr);
    EXPECT_EQ(QuabbDataController::LastLevelID(), -1);
    QuabbDataController::MarkLevelCompleted(5, 300, 2);
    ASSERT_TRUE(QuabbDataController::Data().CompletedLevels.has_value());
    EXPECT_EQ(QuabbDataController::LastLevelID(), 5);
}

TEST_F(QuabbDataTest, ClampsAndOneWayValues) {
    QuabbDataController::EndlessBestScore(500);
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
    EXPECT_TRUE(QuabbDataController::IsTutorialCompleted(34)) << "the bit number is taken modulo 32";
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
    QuabbDataController::HairIndex(2);
    QuabbDataController::AccessoriesIndex(1);
    QuabbDataController::Music(0.25f);
    EXPECT_EQ(journal.seen, (std::vector<std::string>{"hair=2", "hair=2", "accessory=1", "music=0.250000"}));
    EXPECT_EQ(QuabbDataController::HairIndex(), 2);
}

// A record from outside (a cloud copy) is brought into range and announces every cosmetic
// choice and both volumes, so nothing that shows them stays stale.
TEST_F(QuabbDataTest, ReplacingTheRecordInstallsSafeValuesAndTellsEveryone) {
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

    EXPECT_EQ(journal.seen, (std::vector<std::string>{"body=3", "hair=0", "background=1", "accessory=2",
                                                      "sound=1.000000", "music=0.000000"}));
    const QuabbData& data = QuabbDataController::Data();
    EXPECT_EQ(&data, incoming.get());
    EXPECT_EQ(data.DifficultyBalancer, 100);
    EXPECT_TRUE(QuabbData::IsUserId(data.UserID));
    EXPECT_EQ(QuabbDataController::GetCompletedLevel(1)->Stars, 3);
    EXPECT_TRUE(std::filesystem::exists(RecordFile())) << "a replaced record is saved at once";
}

TEST_F(QuabbDataTest, StoredAsOneLetterJsonAndReadBack) {
    QuabbDataController::MarkLevelCompleted(6, 1234, 2);
    QuabbDataController::AccessoriesIndex(3);
    QuabbDataController::Sound(0.75f);
    QuabbDataController::CloudID(std::string("cloud-7"));
    QuabbDataController::MarkTutorialCompleted(2);
    const std::string userId = QuabbDataController::Data().UserID;
    ASSERT_TRUE(QuabbDataController::SaveData());

    const std::string text = ReadFile(RecordFile());
    for (const char* key : {"\"a\"", "\"o\"", "\"p\"", "\"i\"", "\"n\""})
        EXPECT_NE(text.find(key), std::string::npos) << key << " in " << text;

    // A new process: nothing held, the file read again.
    QuabbDataController::ResetForTests();
    StorageManager::ResetForTests();
    const QuabbData& back = QuabbDataController::Data();
    EXPECT_EQ(back.UserID, userId);
    EXPECT_EQ(back.AccessoriesIndex, 3);
    EXPECT_EQ(back.Sound, 0.75f);
    EXPECT_EQ(back.CloudID, std::optional<std::string>("cloud-7"));
    EXPECT_TRUE(QuabbDataController::IsTutorialCompleted(2));
    ASSERT_NE(QuabbDataController::GetCompletedLevel(6), nullptr);
    EXPECT_EQ(QuabbDataController::GetCompletedLevel(6)->Score, 1234);
}

TEST_F(QuabbDataTest, CorruptStoredRecordIsKeptAsideAndANewOneStarts) {
    std::filesystem::create_directories(Documents());
    WriteFile(RecordFile(), "{\"a\": [ {\"a\": 1, ");
    const QuabbData& data = QuabbDataController::Data();
    EXPECT_EQ(data.DifficultyBalancer, 100);
    EXPECT_TRUE(QuabbData::IsUserId(data.UserID));
    EXPECT_EQ(ReadFile(RecordFile() + ".corrupt"), "{\"a\": [ {\"a\": 1, ")
        << "the player's old bytes are kept";
}

TEST_F(QuabbDataTest, FailedSaveIsReportedAndLogged) {
    QuabbDataController::Data();
    // The documents folder becomes a plain file: nothing can be written inside it.
    std::filesystem::remove_all(Documents());
    WriteFile(Folder().string() + "/Documents", "in the way");
    EXPECT_FALSE(QuabbDataController::SaveData());
    EXPECT_TRUE(Engine::Log::Contains("could not be saved", Engine::LogLevel::Error));
}

TEST_F(QuabbDataTest, ResetStartsAFreshSavedRecord) {
    QuabbDataController::MarkLevelCompleted(1, 10, 1);
    const std::string oldId = QuabbDataController::Data().UserID;
    QuabbDataController::ResetQuabbData();
    EXPECT_EQ(QuabbDataController::CompletedLevelCount(), 0);
    EXPECT_NE(QuabbDataController::Data().UserID, oldId);
    EXPECT_TRUE(std::filesystem::exists(RecordFile()));
}

} // namespace

} // namespace GameTests
