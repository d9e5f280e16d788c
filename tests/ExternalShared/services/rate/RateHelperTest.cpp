// The rate prompt: which occasions show the dialog, what each answer stores and reports, and
// the bytes of its stored record.

#include "ExternalShared/serialization/storage/PersistenceFixture.h"

#include "Engine/loop/Host.h"
#include "Engine/platform/ExternalLinks.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "ExternalShared/services/ComponentSettings.h"
#include "ExternalShared/services/dialogs/NativeDialogManager.h"
#include "ExternalShared/services/rate/RateHelper.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One list for the whole process, reached by senders that capture nothing. It outlives a test, so
// SetUp empties it, while Restart leaves it alone.
std::vector<std::string>& Sent() {
    static std::vector<std::string> sent;
    return sent;
}

// A device whose dialogs the test answers.
class ScriptedDialogs : public INativeDialogFactory {
public:
    std::vector<std::shared_ptr<NativeDialog>> shown;
    // Showing a dialog just records it. It stays open until the test passes an answer to
    // NativeDialogManager::DialogFinishedCallback.
    void DisplayDialog(const std::shared_ptr<NativeDialog>& dialog) override { shown.push_back(dialog); }
};

class RateHelperTest : public PersistenceFixture {
protected:
    void SetUp() override {
        PersistenceFixture::SetUp();
        Vexo::RegisterFrameworkModule();
        NewGame();
        dialogs_ = std::make_shared<ScriptedDialogs>();
        NativeDialogManager::SetFactory(dialogs_);
        RateHelper::AnalyticsSender() = [](const std::string& category, const std::string& action) {
            Sent().push_back(category + "/" + action);
        };
        Sent().clear();
        // The store id makes the page opened by "Rate it now" predictable. The settings are
        // global, so TearDown empties them again.
        Vexo::ComponentSettings::Store().android = "org.example.game";
    }
    void TearDown() override {
        Vexo::ComponentSettings::Store() = {};
        PersistenceFixture::TearDown();
    }

    std::string RecordFile() const { return Documents() + "RateHelper"; }
    // A new run: the stored object is read again and the start-up entry runs.
    void Restart() {
        NewGame();
        NativeDialogManager::SetFactory(dialogs_);
        RateHelper::AnalyticsSender() = [](const std::string& category, const std::string& action) {
            Sent().push_back(category + "/" + action);
        };
        RateHelper::Init();
    }

    std::shared_ptr<ScriptedDialogs> dialogs_;
};

struct OccasionCase {
    const char* name;
    std::optional<std::string> storedRating; // none: no record file
    int storedCount;
    std::optional<NativeDialogResult> answer; // given to every dialog shown; none: left open
    int occasions;
    std::vector<int> showsOn; // 1-based occasions that showed the dialog
    std::vector<std::string> sent;
};

// Test names in the output, not the bytes of the case.
void PrintTo(const OccasionCase& c, std::ostream* out) { *out << '"' << c.name << '"'; }

class OccasionTableTest : public RateHelperTest, public ::testing::WithParamInterface<OccasionCase> {};

TEST_P(OccasionTableTest, ShowsOnTheOccasionsThatTheCountAndRatingAllow) {
    const OccasionCase& c = GetParam();
    // A record is written if the case has something stored. It goes through the live object and
    // Save, and Restart then reads it back as a later run would.
    if (c.storedRating || c.storedCount != 0) {
        RateHelper::Instance()->RatedVersion = c.storedRating;
        RateHelper::Instance()->CurrentEventCount = c.storedCount;
        ASSERT_TRUE(RateHelper::Save());
    }
    Restart();
    std::vector<int> showsOn;
    for (int occasion = 1; occasion <= c.occasions; ++occasion) {
        // Empty until the callback runs. An empty optional is not equal to false, so the check
        // below also fails if TryToFire returns without having called back.
        std::optional<bool> reported;
        const std::size_t before = dialogs_->shown.size();
        RateHelper::TryToFire([&reported](bool shown) { reported = shown; });
        const bool shown = dialogs_->shown.size() > before;
        ASSERT_EQ(reported, shown) << "occasion " << occasion;
        if (!shown) continue;
        showsOn.push_back(occasion);
        // The answer is given at once, so the next occasion starts from the state it left behind.
        if (c.answer) NativeDialogManager::DialogFinishedCallback(*c.answer);
    }
    EXPECT_EQ(showsOn, c.showsOn);
    EXPECT_EQ(Sent(), c.sent);
}

using A = NativeDialogResult;

// The sixth occasion shows the dialog. Left unanswered, the count stays reached, so the seventh
// shows it again; remind or cancel starts the count over, so the next is 6 + 6 = 12. Yes and no
// end the prompt for this build. A stored count of 7 is cleared at the start and still needs six
// occasions, as does a rating for build 4, while a rating for the running build, 0, shows nothing
// in ten.
INSTANTIATE_TEST_SUITE_P(
    Runs, OccasionTableTest,
    ::testing::Values(
        OccasionCase{"FirstStartSixthOccasionShows", std::nullopt, 0, std::nullopt, 6, {6}, {}},
        OccasionCase{
            "UnansweredDialogComesBackAtTheNextOccasion", std::nullopt, 0, std::nullopt, 7, {6, 7}, {}},
        OccasionCase{"RemindMeLaterWaitsSixMore",
                     std::nullopt,
                     0,
                     A::Button3,
                     12,
                     {6, 12},
                     {"rate/remind", "rate/remind"}},
        OccasionCase{
            "CancelWaitsSixMore", std::nullopt, 0, A::Cancel, 12, {6, 12}, {"rate/cancel", "rate/cancel"}},
        OccasionCase{"DontAskAgainNeverAgain", std::nullopt, 0, A::Button2, 12, {6}, {"rate/no"}},
        OccasionCase{"RateItNowNeverAgain", std::nullopt, 0, A::Button1, 12, {6}, {"rate/yes"}},
        OccasionCase{"StoredCountIsResetAtStart", std::nullopt, 7, std::nullopt, 6, {6}, {}},
        OccasionCase{"RatedForThisBuild", std::string("0"), 9, std::nullopt, 10, {}, {}},
        OccasionCase{"RatedForAnotherBuild", std::string("4"), 9, std::nullopt, 6, {6}, {}}),
    [](const ::testing::TestParamInfo<OccasionCase>& info) { return std::string(info.param.name); });

TEST_F(RateHelperTest, DialogTextsAreTheGamesOwn) {
    RateHelper::ShowPanel();
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    const NativeDialog& dialog = *dialogs_->shown[0];
    EXPECT_EQ(dialog.Title, "Enjoying quabb?");
    EXPECT_EQ(dialog.Message,
              "Please take a minute and rate the game if you like it. Thank you for your support!");
    EXPECT_EQ(dialog.Button1Text, "Rate it now");
    EXPECT_EQ(dialog.Button2Text, "Don't ask again");
    EXPECT_EQ(dialog.Button3Text, "Remind me later");
}

TEST_F(RateHelperTest, RateItNowOpensTheStorePageAndStoresTheBuild) {
    // The handler is called directly, with no dialog shown. It has to both open the page and save:
    // the three bytes are field 1 holding the text "0", the running build.
    RateHelper::OnDialogAnswer(NativeDialogResult::Button1);
    EXPECT_EQ(Engine::ExternalLinks::Current().Opened(),
              std::vector<std::string>{"market://details?id=org.example.game"});
    EXPECT_EQ(ReadFile(RecordFile()), std::string("\x0A\x01"
                                                  "0",
                                                  3));
}

TEST_F(RateHelperTest, RecordBytes) {
    struct Case {
        const char* name;
        std::optional<std::string> rated;
        int count;
        std::string bytes;
    };
    // Field 1 is the rated version as text (tag 0A, then its length), field 2 the count as a
    // varint (tag 10). 300 becomes AC 02: 2C with the continue bit, then 2, and 44 + 2 * 128 =
    // 300. A count of 0 is left out, but a rating that is set and empty is written as 0A 00, which
    // keeps it apart from none. The literals are split where a digit would run into the hex
    // escape, and explicit lengths keep the zero byte.
    const Case cases[] = {
        {"nothing to write", std::nullopt, 0, std::string()},
        {"declined for build 0", std::string("0"), 0,
         std::string("\x0A\x01"
                     "0",
                     3)},
        {"seven occasions", std::nullopt, 7, std::string("\x10\x07", 2)},
        {"both", std::string("12"), 300,
         std::string("\x0A\x02"
                     "12\x10\xAC\x02",
                     7)},
        {"a rated version that is empty is still written", std::string(), 0, std::string("\x0A\x00", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RateHelper::Instance()->RatedVersion = c.rated;
        RateHelper::Instance()->CurrentEventCount = c.count;
        ASSERT_TRUE(RateHelper::Save());
        EXPECT_EQ(ReadFile(RecordFile()), c.bytes);
        // An empty file reads as a damaged one: a record of no bytes leaves no file.
        EXPECT_EQ(std::filesystem::exists(RecordFile()), !c.bytes.empty());

        // Read back as a new run reads it (the start-up entry aside), with nothing set aside.
        NewGame();
        // Compared as optionals, so a rating that comes back empty where none was stored, or the
        // other way round, fails.
        EXPECT_EQ(RateHelper::Instance()->RatedVersion, c.rated);
        EXPECT_EQ(RateHelper::Instance()->CurrentEventCount, c.count);
        EXPECT_FALSE(std::filesystem::exists(RecordFile() + ".corrupt"));
    }
}

TEST_F(RateHelperTest, ReaderSkipsUnknownFieldsAndSurvivesDamage) {
    // Field 3 (a varint) is unknown and skipped; field 2 follows.
    WriteFile(RecordFile(), std::string("\x18\x05\x10\x02", 4));
    // The record is read at the first Instance() of a run, so a file written after NewGame is
    // still picked up.
    EXPECT_EQ(RateHelper::Instance()->CurrentEventCount, 2);
    EXPECT_EQ(RateHelper::Instance()->RatedVersion, std::nullopt);

    // A new run is needed here, as the object already read would be handed back without a look at
    // the new bytes.
    NewGame();
    WriteFile(RecordFile(), std::string("\x0A\x7F"
                                        "0",
                                        3)); // a text longer than the file
    // The length byte 7F asks for 127 characters where one is left. The reader must not run past
    // the end, and the caller still gets a usable record with its count at 0 instead of null.
    const std::shared_ptr<RateHelper> record = RateHelper::Instance();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->CurrentEventCount, 0);
}

} // namespace
