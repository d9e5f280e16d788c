// The stored bundle versions: made new on first use, held, written and read back in a new run.

#include "ExternalShared/serialization/storage/PersistenceFixture.h"

#include "Engine/loop/Host.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/media/VexoBundleData.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/storage/StorageManager.h"

namespace {

class VexoBundleDataTest : public PersistenceFixture {
protected:
    // The order matters: the base fixture comes first, then the framework module is registered,
    // and only then does a game start that can use it.
    void SetUp() override {
        PersistenceFixture::SetUp();
        Vexo::RegisterFrameworkModule();
        NewGame();
    }
};

TEST_F(VexoBundleDataTest, IsHeldWrittenAndReadBackInANewRun) {
    // No file exists yet, so the first use makes a new object with empty and zero values.
    std::shared_ptr<Vexo::VexoBundleData> data = Vexo::VexoBundleData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->OfflineBundleVersion.empty());
    EXPECT_EQ(data->CurrentGameVersion, 0);
    EXPECT_EQ(Vexo::VexoBundleData::Instance(), data) << "held after the first use";

    data->OfflineBundleVersion = {{1, 4}, {7, 2}};
    data->CurrentGameVersion = 12;
    data->CurrentBundleVersion = 3;
    // Save takes no object. It writes the held one, which the lines above changed through the
    // shared pointer.
    ASSERT_TRUE(Vexo::VexoBundleData::Save());
    EXPECT_TRUE(std::filesystem::exists(Documents() + "VexoBundleData"));

    NewGame(); // a new run: the held data went with the old game
    std::shared_ptr<Vexo::VexoBundleData> back = Vexo::VexoBundleData::Instance();
    ASSERT_NE(back, nullptr);
    // The old object is still kept alive by data, so a different address proves that a new object
    // was read in.
    EXPECT_NE(back, data);
    EXPECT_EQ(back->OfflineBundleVersion, (std::map<int, int>{{1, 4}, {7, 2}}));
    EXPECT_EQ(back->CurrentGameVersion, 12);
    EXPECT_EQ(back->CurrentBundleVersion, 3);
}

TEST_F(VexoBundleDataTest, ACorruptFileGivesANewObjectAndIsKeptAside) {
    // The text stops in the middle of a list, so it cannot be parsed.
    WriteFile(Documents() + "VexoBundleData", std::string("{\"OfflineBundleVersion\": [1,"));
    std::shared_ptr<Vexo::VexoBundleData> data = Vexo::VexoBundleData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->OfflineBundleVersion.empty());
    // The bad file is kept under another name, so a later save of the new object does not destroy
    // its contents.
    EXPECT_TRUE(std::filesystem::exists(Documents() + "VexoBundleData.corrupt"));
}

} // namespace
