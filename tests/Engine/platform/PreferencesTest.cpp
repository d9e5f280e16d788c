/*
 * Checks that preferences and protected values are kept on disk, each store in its own file under
 * the persistent data folder. The fixture points that folder into a temporary one and clears both
 * stores, so a test starts with nothing held in memory. Restart() clears memory again while the
 * files stay, which makes the next read come from disk. The other tests cover a damaged file, file
 * permissions and a folder that cannot be made.
 */
#include "Engine/platform/Preferences.h"
#include "Engine/core/Log.h"
#include "Engine/platform/Paths.h"
#include "support/CapturedLog.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using Engine::Preferences;
using Engine::ProtectedStore;

namespace {

class StoredPreferencesTest : public ::testing::Test {
protected:
    TestSupport::CapturedLog log;
    void SetUp() override {
        // The path comes first, so that whatever the stores load or write afterwards lies in the
        // temporary folder.
        Engine::Paths::SetPersistentDataPath(folder.Path() + "/data");
        Preferences::ResetForTests();
        ProtectedStore::ResetForTests();
    }
    void TearDown() override {
        Preferences::ResetForTests();
        ProtectedStore::ResetForTests();
        Engine::Paths::ResetForTests();
    }
    // Forgets what is in memory, as a new run would.
    static void Restart() {
        Preferences::ResetForTests();
        ProtectedStore::ResetForTests();
    }

    TestSupport::TempFolder folder{"quabb-prefs"};
};

TEST_F(StoredPreferencesTest, ValuesSurviveARestartAndDeletesStick) {
    EXPECT_EQ(Preferences::GetString("GamerID", "none"), "none");
    ASSERT_TRUE(Preferences::SetString("GamerID", "g-1"));
    // A quote and a line break have to be escaped in the file to come back unchanged.
    ASSERT_TRUE(Preferences::SetString("Other", "x\"y\n"));
    Restart();
    EXPECT_EQ(Preferences::GetString("GamerID"), "g-1");
    EXPECT_EQ(Preferences::GetString("Other"), "x\"y\n");
    ASSERT_TRUE(Preferences::DeleteKey("GamerID"));
    // Without this second restart the test would only show that the key left memory, not the file.
    Restart();
    EXPECT_FALSE(Preferences::HasKey("GamerID"));
    EXPECT_TRUE(Preferences::HasKey("Other"));
}

TEST_F(StoredPreferencesTest, AnUnreadableFileStartsEmptyWithOneErrorLine) {
    std::filesystem::create_directories(folder.Path() + "/data");
    // JSON cut off before its value. The unnamed stream closes at the end of the statement, so the
    // text is on disk before the first read.
    std::ofstream(Preferences::FilePath()) << "{\"GamerID\": ";
    EXPECT_FALSE(Preferences::HasKey("GamerID"));
    EXPECT_TRUE(Engine::Log::Contains("cannot be read", Engine::LogLevel::Error));
    // The damaged file does not block later writes: the new value is stored and read back after a
    // restart.
    ASSERT_TRUE(Preferences::SetString("GamerID", "g-2"));
    Restart();
    EXPECT_EQ(Preferences::GetString("GamerID"), "g-2");
}

TEST_F(StoredPreferencesTest, SecretsLiveInTheirOwnOwnerOnlyFile) {
    ASSERT_TRUE(ProtectedStore::Set("GamerSecret", "s3cr3t"));
    EXPECT_NE(ProtectedStore::FilePath(), Preferences::FilePath());
    struct stat info {};
    ASSERT_EQ(::stat(ProtectedStore::FilePath().c_str(), &info), 0);
    // The mask drops the file type from st_mode; 0600 lets the owner read and write and gives
    // others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(Preferences::HasKey("GamerSecret"));
    Restart();
    // A missing key turns into "" and fails the comparison, where reading an empty optional would
    // be undefined.
    EXPECT_EQ(ProtectedStore::Find("GamerSecret").value_or(""), "s3cr3t");
    for (const auto& entry : Engine::Log::Captured())
        EXPECT_EQ(entry.message.find("s3cr3t"), std::string::npos);
}

TEST_F(StoredPreferencesTest, AReadableOldSecretsFileIsMadeOwnerOnly) {
    std::filesystem::create_directories(folder.Path() + "/data");
    // The mode is set by hand next, as the umask would otherwise decide what a new file gets.
    std::ofstream(ProtectedStore::FilePath()) << "{\"GamerSecret\":\"old\"}";
    ::chmod(ProtectedStore::FilePath().c_str(), 0644);
    // Reading alone must tighten the mode, since nothing is written before the check.
    EXPECT_EQ(ProtectedStore::Find("GamerSecret").value_or(""), "old");
    struct stat info {};
    ASSERT_EQ(::stat(ProtectedStore::FilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(StoredPreferencesTest, AWriteThatCannotHappenReportsFalseAndKeepsTheValueForThisRun) {
    // A plain file stands where a parent folder is needed, so making the folder fails even for a
    // user whom permissions would not stop.
    std::ofstream(folder.Path() + "/plain-file") << "x";
    Engine::Paths::SetPersistentDataPath(folder.Path() + "/plain-file/data");
    EXPECT_FALSE(Preferences::SetString("a", "1"));
    EXPECT_EQ(Preferences::GetString("a"), "1");
    EXPECT_TRUE(Engine::Log::Contains("could not be written", Engine::LogLevel::Error));
}

} // namespace
