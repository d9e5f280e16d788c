// The booted game between scene changes: the application pause and the idle frame.

#include "AppFixture.h"

#include "ExternalShared/runtime/routines/GameManager.h"
#include "support/CountingAllocator.h"

namespace AppTests {

namespace {

class StoredSettings {
public:
    int Volume = 0;
};

} // namespace

TEST_F(AppTest, PauseSavesEveryStoredObjectAndResumeSavesNothing) {
    Engine::Reflect::Registry::RegisterModule("AppTestsSettings", [](Engine::Reflect::ModuleBuilder& m) {
        m.Class<StoredSettings>("StoredSettings", "AppTests").Field("Volume", &StoredSettings::Volume);
    });
    BootToLogo();
    HoldRecord();
    auto settings = std::make_shared<StoredSettings>();
    settings->Volume = 7;
    StorageManager::Set<StoredSettings>(settings, false);
    const std::filesystem::path settingsFile =
        std::filesystem::path(Vexo::Helpers::PathHelper::Documents()) /
        StorageManager::GetFileName(Engine::Reflect::TypeOf<StoredSettings>());
    ASSERT_FALSE(std::filesystem::exists(RecordFile()));
    ASSERT_FALSE(std::filesystem::exists(settingsFile));

    host->SetPaused(true);
    EXPECT_TRUE(std::filesystem::exists(RecordFile()));
    EXPECT_TRUE(std::filesystem::exists(settingsFile));
    EXPECT_EQ(StoredRecord::saves, 1);

    std::filesystem::remove(RecordFile());
    std::filesystem::remove(settingsFile);
    host->SetPaused(false);
    Step(2);
    EXPECT_FALSE(std::filesystem::exists(RecordFile()));
    EXPECT_FALSE(std::filesystem::exists(settingsFile));
    EXPECT_EQ(StoredRecord::saves, 1);
}

// After warm-up a frame of the booted framework with nothing to do allocates nothing, both
// straight after boot and after a level change has come and gone.
TEST_F(AppTest, SteadyIdleFrameAllocatesNothing) {
    for (const bool afterChange : {false, true}) {
        SCOPED_TRACE(afterChange ? "after a level change" : "after boot");
        TearDown();
        SetUp();
        BootToLogo();
        if (afterChange) {
            GameManager::LoadLevel(4);
            ASSERT_NE(RunChange(), -1);
        }
        Step(30);
        TestSupport::AllocationScope scope;
        Step(120);
        EXPECT_EQ(scope.Count(), 0u);
    }
}

} // namespace AppTests
