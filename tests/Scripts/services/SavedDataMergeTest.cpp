/*
 * Checks how a player's local record and cloud record become one, first by calling the merge
 * directly and then through whole logins. The login tests store a local record, put a copy in the
 * cloud, log in, save, and read the cloud copy back after a few frames. The order matters: both
 * records must be in place before the login that reads them. Together they show which side wins,
 * when a save may replace the cloud copy, and that secrets stay out of the log.
 */
#include "LoginFixture.h"

#include "Engine/json/EngineJson.h"
#include "ExternalShared/services/backend/CotcLeaderboardHelper.h"
#include "Scripts/pictures/Images.h"

using namespace LoginTests;
using Quabb::LoginFeatures;
using Quabb::QuabbData;
using Quabb::QuabbLevel;

namespace {

using Levels = std::optional<std::vector<QuabbLevel>>;

// Without a cloudId the record names no player, which lets the merge treat it as the signed-in
// player's own. A record naming someone else is left out.
QuabbData Record(Levels levels, int best, bool pending, int body, std::optional<std::string> cloudId = {},
                 int tutorials = 0) {
    QuabbData record;
    record.CompletedLevels = std::move(levels);
    record.EndlessBestScore = best;
    record.NeedPushEndlessScore = pending;
    record.BodyIndex = body;
    record.CloudID = std::move(cloudId);
    record.TutorialsSeen = tutorials;
    return record;
}

// Ids run from 0 to n - 1 with equal scores and stars, so two such lists overlap: merging Count(3)
// with Count(5) gives Count(5), not eight levels.
Levels Count(int n) {
    std::vector<QuabbLevel> levels;
    for (int i = 0; i < n; ++i)
        levels.push_back({i, 100, 1});
    return levels;
}

struct MergeRow {
    const char* name;
    QuabbData cloud;
    QuabbData local;
    int body; // the cosmetics show which record was kept
    int best;
    // True when the kept best still has to be posted: a local 700 over a cloud 500 sets it, a
    // cloud 900 over a local 100 does not.
    bool pending;
    Levels levels;
    int tutorials = 0;
};

TEST(SavedDataMergeTest, TheMergedRecordKeepsTheProgressOfBoth) {
    const std::string me = "signed-in-player";
    // In the row with levels of both, each side has two levels, so the cloud record is the base.
    // Level 1 takes the local 200 over 100, levels 2 and 3 come from one side each, and the
    // tutorial bits 01 and 10 join to 11.
    const std::vector<MergeRow> rows = {
        {"equal counts go to the cloud; the local best is larger and still to be posted",
         Record(Count(12), 500, false, 1), Record(Count(12), 700, false, 2), 1, 700, true, Count(12)},
        {"more local levels keep the local record; the cloud's larger best is taken, nothing to post",
         Record(Count(3), 900, false, 1), Record(Count(5), 100, false, 2), 2, 900, false, Count(5)},
        {"levels of both are kept with the better score and stars; tutorials of both",
         Record(Levels{{{1, 100, 1}, {2, 50, 2}}}, 0, false, 1, {}, 0b01),
         Record(Levels{{{1, 200, 1}, {3, 10, 3}}}, 0, false, 2, {}, 0b10), 1, 0, false,
         Levels{{{1, 200, 1}, {2, 50, 2}, {3, 10, 3}}}, 0b11},
        {"a missing cloud list counts as none", Record(std::nullopt, 0, false, 1), Record(Count(2), 0, false, 2), 2,
         0, false, Count(2)},
        {"a missing local list counts as none", Record(Count(2), 0, false, 1), Record(std::nullopt, 0, false, 2), 1,
         0, false, Count(2)},
        {"both lists missing", Record(std::nullopt, 0, false, 1), Record(std::nullopt, 0, false, 2), 1, 0, false,
         std::nullopt},
        {"a pending local post stays pending when the bests are equal", Record(Count(1), 300, false, 1),
         Record(Count(1), 300, true, 2), 1, 300, true, Count(1)},
        {"a local record of another player is not mixed in", Record(Count(1), 10, false, 1),
         Record(Count(5), 999, true, 2, std::string("someone-else")), 1, 10, false, Count(1)},
    };
    for (const MergeRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The merged record takes this id even when neither side had one. With a local record of
        // "someone-else", its 999 points, pending flag and five levels are all dropped and the
        // cloud's 10 points stay.
        const std::shared_ptr<QuabbData> kept = LoginFeatures::MergeRecords(row.cloud, row.local, me);
        EXPECT_EQ(kept->BodyIndex, row.body);
        EXPECT_EQ(kept->EndlessBestScore, row.best);
        EXPECT_EQ(kept->NeedPushEndlessScore, row.pending);
        EXPECT_EQ(kept->CloudID, me);
        EXPECT_EQ(kept->TutorialsSeen, row.tutorials);
        // Two missing lists must stay missing; an empty list would not pass.
        ASSERT_EQ(kept->CompletedLevels.has_value(), row.levels.has_value());
        if (!row.levels) continue;
        ASSERT_EQ(kept->CompletedLevels->size(), row.levels->size());
        for (std::size_t i = 0; i < row.levels->size(); ++i) {
            EXPECT_EQ((*kept->CompletedLevels)[i].ID, (*row.levels)[i].ID);
            EXPECT_EQ((*kept->CompletedLevels)[i].Score, (*row.levels)[i].Score);
            EXPECT_EQ((*kept->CompletedLevels)[i].Stars, (*row.levels)[i].Stars);
        }
    }
}

class SavedDataLoginTest : public LoginFixture {
public:
    // The body choice tells which record was kept, so its table must have those entries.
    void SetUp() override {
        LoginFixture::SetUp();
        // Four entries make the indexes 0 to 3 valid; the records here use 1 and 2.
        Quabb::Images::Instance().QuabbTextures.resize(4);
    }
    void StoreLocal(const QuabbData& record) {
        StorageManager::Set<QuabbData>(std::make_shared<QuabbData>(record), true);
    }
    static std::string Text(const QuabbData& record) { return Engine::EngineJson::ToJson(record); }
};

TEST_F(SavedDataLoginTest, AMergedLoginInstallsTheMergePostsThePendingBestAndSavesToTheCloud) {
    // The other device comes first, since its login would end a session that this one had already
    // opened.
    const auto device = OtherDevice();
    PutSavedData(device, Text(Record(Count(12), 500, false, 1)));
    StoreLocal(Record(Count(12), 700, false, 2));
    RunLogin();
    // Both sides have 12 levels, so the cloud's body 1 is kept, while the best score is the local
    // 700.
    EXPECT_EQ(Quabb::QuabbDataController::BodyIndex(), 1);
    EXPECT_EQ(Quabb::QuabbDataController::EndlessBestScore(), 700);
    // The pending best reached the first leaderboard and the flag was cleared.
    EXPECT_FALSE(Quabb::QuabbDataController::Data().NeedPushEndlessScore);
    EXPECT_EQ(Quabb::QuabbDataController::CloudID(), LoginFeatures::gamer().GamerId());
    std::optional<std::int64_t> best;
    const CotcLeaderboardSetting& board = CotcProxySettings::Leaderboards()[0];
    CotcLeaderboardHelper::BestHighScores(LoginFeatures::gamer(), board.Name, 10, 1,
                                          [&](const Engine::Backend::ScorePage& page) {
                                              // An empty board gives -1, so it fails the
                                              // comparison at once instead of looking like an
                                              // answer that never came.
                                              best = page.scores.empty() ? -1 : page.scores[0].value;
                                          });
    ASSERT_TRUE(TestSupport::StepUntil(*host, [&] { return best.has_value(); }));
    EXPECT_EQ(*best, 700);

    ASSERT_TRUE(Quabb::QuabbDataController::SaveData());
    // These frames let the cloud write finish before the stored copy is read back.
    host->Step(0.05f);
    host->Step(0.05f);
    const auto saved = SavedDataOf(LoginFeatures::gamer());
    ASSERT_TRUE(saved);
    EXPECT_EQ(Engine::EngineJson::FromJson<QuabbData>(*saved).EndlessBestScore, 700);
}

// Every save after the login sends the record only when it differs from the copy the cloud
// holds: an unchanged one is not written over what another device wrote since.
TEST_F(SavedDataLoginTest, OnlyAChangedRecordIsWrittenToTheCloudAgain) {
    PutSavedData(OtherDevice(), Text(Record(Count(3), 100, false, 1)));
    StoreLocal(Record(Count(3), 100, false, 1));
    RunLogin();
    ASSERT_TRUE(Quabb::QuabbDataController::SaveData());
    host->Step(0.05f);
    host->Step(0.05f);
    const auto first = SavedDataOf(LoginFeatures::gamer());
    ASSERT_TRUE(first);
    // This is the baseline: the cloud now holds exactly the record in memory, so the next save has
    // nothing new to send.
    EXPECT_EQ(*first, Text(Quabb::QuabbDataController::Data()));

    // Another device writes its copy since (straight into the store: a login of its own would
    // end this one's session).
    const std::string other = Text(Record(Count(4), 100, false, 1));
    Engine::JsonValue put = Engine::JsonValue::MakeObject();
    // The request carries the signed-in player's own id and secret, so it replaces that player's
    // copy while the running login knows nothing of it.
    put.Set("gamer_id", LoginFeatures::gamer().GamerId());
    put.Set("gamer_secret", LoginFeatures::gamer().GamerSecret());
    put.Set("domain", "private");
    put.Set("key", "SavedData");
    put.Set("value", other);
    ASSERT_TRUE(Service().Handle("gamer.value.set", put, kApiKey, kApiSecret).Ok());
    ASSERT_TRUE(Quabb::QuabbDataController::SaveData());
    host->Step(0.05f);
    host->Step(0.05f);
    EXPECT_EQ(SavedDataOf(LoginFeatures::gamer()), other) << "the unchanged record was sent again";

    // A best of 250 instead of 100 makes the record differ from the copy last sent. The save then
    // goes out and replaces the other device's four-level text as well.
    Quabb::QuabbDataController::Data().EndlessBestScore = 250;
    ASSERT_TRUE(Quabb::QuabbDataController::SaveData());
    host->Step(0.05f);
    host->Step(0.05f);
    EXPECT_EQ(SavedDataOf(LoginFeatures::gamer()), Text(Quabb::QuabbDataController::Data()));
}

struct FailedReadRow {
    const char* name;
    // Runs after the fixture is fresh and before the login, to set the state of the cloud copy or
    // make reading it fail.
    std::function<void(SavedDataLoginTest&, const Engine::Backend::Gamer&)> arrange;
    // A text here means that the cloud copy must survive the save unchanged.
    std::optional<std::string> cloudAfterSave; // what the cloud holds after a save; none: the local record
};

TEST_F(SavedDataLoginTest, AReadThatFailsInstallsTheLocalRecordAndOnlyAMissingCopyMayBeOverwritten) {
    const std::vector<FailedReadRow> rows = {
        {"the service has no copy yet", [](SavedDataLoginTest&, const Engine::Backend::Gamer&) {}, std::nullopt},
        {"the read fails on the way twice",
         [](SavedDataLoginTest& t, const Engine::Backend::Gamer& device) {
             // The cloud holds 20 levels against 2 local ones. If the failed read were taken for a
             // missing copy, the save would wipe out that progress.
             t.PutSavedData(device, Text(Record(Count(20), 50, false, 1)));
             // The failures are set from this event because it hands over the login's Cloud
             // object. Two are needed, as a single failed read is tried again.
             Quabb::CloudFeatures::Event_CloudInitialized().Add([](const Engine::Backend::Cloud& cloud) {
                 cloud.Failures().FailUnreachable("gamer.value.get", 2);
             });
         },
         Text(Record(Count(20), 50, false, 1))},
        {"the copy is not a record",
         [](SavedDataLoginTest& t, const Engine::Backend::Gamer& device) { t.PutSavedData(device, "[1, 2"); },
         std::string("[1, 2")},
        {"the copy is JSON null",
         [](SavedDataLoginTest& t, const Engine::Backend::Gamer& device) { t.PutSavedData(device, "null"); },
         std::string("null")},
    };
    for (const FailedReadRow& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        const auto device = OtherDevice();
        row.arrange(*this, device);
        StoreLocal(Record(Count(2), 77, false, 2));
        RunLogin(0.1f);
        ASSERT_TRUE(LoginFeatures::IsGamerLoggedIn(false));
        // A failed read must still end the login, and only once.
        EXPECT_EQ(loginEnds, 1);
        // Body 2 and the best of 77 come from the local record, which is installed as it was,
        // apart from now carrying the player's id.
        EXPECT_EQ(Quabb::QuabbDataController::BodyIndex(), 2);
        EXPECT_EQ(Quabb::QuabbDataController::EndlessBestScore(), 77);
        EXPECT_EQ(Quabb::QuabbDataController::CloudID(), LoginFeatures::gamer().GamerId());

        Quabb::QuabbDataController::SaveData();
        for (int i = 0; i < 3; ++i)
            host->Step(0.05f);
        const auto saved = SavedDataOf(LoginFeatures::gamer());
        ASSERT_TRUE(saved);
        // Only the row without any cloud copy takes the first save; in the others the old text
        // must still be there, even when it is unreadable or null.
        if (row.cloudAfterSave) {
            EXPECT_EQ(*saved, *row.cloudAfterSave);
        } else {
            EXPECT_EQ(Engine::EngineJson::FromJson<QuabbData>(*saved).EndlessBestScore, 77);
        }
    }
}

TEST_F(SavedDataLoginTest, TheLogOfAWholeLoginAndMergeNeverHoldsASecret) {
    const auto device = OtherDevice();
    PutSavedData(device, Text(Record(Count(1), 5, false, 1)));
    StoreLocal(Record(Count(1), 9, true, 2));
    // A retried request and a verbose log: the most the layer ever writes.
    Quabb::CloudFeatures::Event_CloudInitialized().Add(
        [](const Engine::Backend::Cloud& cloud) { cloud.Failures().FailUnreachable("gamer.value.get", 1); });
    // The level is raised before the login, so the requests of the login itself are logged in full
    // too.
    Quabb::DebugLogs::logLevel = Quabb::LogLevel::Verbose;
    RunLogin(0.1f);
    ASSERT_TRUE(LoginFeatures::IsGamerLoggedIn(false));
    Quabb::QuabbDataController::SaveData();
    for (int i = 0; i < 3; ++i)
        host->Step(0.05f);
    const std::string log = AllLines();
    // Finding the id shows that the log was captured; an empty log would pass every check below.
    EXPECT_NE(log.find(LoginFeatures::gamer().GamerId()), std::string::npos); // the id may be logged
    for (const std::string& secret : {LoginFeatures::gamer().GamerSecret(), std::string(kNetworkSecret),
                                      std::string(kApiSecret)}) {
        // An empty string is found in any text, so an unset secret would look like a leak. This
        // stops with the real cause instead.
        ASSERT_FALSE(secret.empty());
        EXPECT_EQ(log.find(secret), std::string::npos) << log;
    }
    // The kept secret sits in the owner-only store alone.
    EXPECT_EQ(Engine::ProtectedStore::Find("GamerSecret"), LoginFeatures::gamer().GamerSecret());
    // The whole preferences file is searched as plain text, so the secret would be found under
    // whatever key it was stored.
    EXPECT_EQ(TestFiles::Read(Engine::Preferences::FilePath()).find(LoginFeatures::gamer().GamerSecret()),
              std::string::npos);
}

} // namespace
