// What the game relies on of the framework's containers, runtime and storage, as the game's
// code calls them.

#include "support/GameFixture.h"

#include "ExternalShared/collections/text/IntExtension.h"
#include "ExternalShared/runtime/routines/GameManager.h"
#include "ExternalShared/serialization/loaders/TarvoJsonLoader.h"
#include "Scripts/data/MapManifest.h"

namespace GameTests {

namespace {

using Vexo::Extensions::IntExtension;

struct Listener {};

class FrameworkServicesTest : public GameFixture {};

// The list acts as an ordered set with an array that may be longer than its content: three
// distinct objects sit in four slots. Code that walks Buffer must stop at Length.
TEST_F(FrameworkServicesTest, ListenerListsAndBufferedLists) {
    Listener a, b, c;
    EventQueueList<Listener*> list;
    EXPECT_FALSE(list.Buffer) << "no array before the first addition";
    list.Add(&a);
    list.Add(&b);
    list.Add(&a);
    list.Add(&c);
    EXPECT_EQ(list.Length, 3) << "an object already present is not added again";
    EXPECT_EQ(list.Buffer.Length(), 4);
    // Removing the first of a, b, c leaves b, c and an empty third slot; a second removal of the
    // same object reports false.
    EXPECT_TRUE(list.Remove(&a));
    EXPECT_EQ(list.Buffer[0], &b) << "the tail shifts down";
    EXPECT_EQ(list.Buffer[2], nullptr) << "the vacated slot is cleared";
    EXPECT_FALSE(list.Remove(&a));
}

// An index of 33 wraps to 33 & 31 = 1, so adding that bit to 0 gives 2. Bit 31 is the sign bit and
// must be found in a negative number too. Clearing bit 1 of 6 (binary 110) leaves 4 (binary 100).
TEST_F(FrameworkServicesTest, BitOperationsUseTheLowFiveBitsOfTheIndex) {
    EXPECT_EQ(IntExtension::AddBit(0, 33), 2);
    EXPECT_TRUE(IntExtension::HasBit(1 << 31, 31));
    EXPECT_EQ(IntExtension::RemoveBit(6, 1), 4);
    EXPECT_EQ(IntExtension::ToStringFast(999), "999");
    EXPECT_EQ(IntExtension::ToStringFast(-12), "-12");
}

TEST_F(FrameworkServicesTest, TimeScaleIsTheProductOfItsFactors) {
    GameManager::AddTimeScaleModifier(2, 0.5f);
    GameManager::AddTimeScaleModifier(10, 0.0f);
    EXPECT_EQ(GameManager::CurrentTimeScale(), 0.0f);
    GameManager::RemoveTimeScaleModifier(10);
    EXPECT_EQ(GameManager::CurrentTimeScale(), 0.5f);
    GameManager::RemoveTimeScaleModifier(99);
    GameManager::RemoveTimeScaleModifier(2);
    EXPECT_EQ(GameManager::CurrentTimeScale(), 1.0f);
}

TEST_F(FrameworkServicesTest, DocumentsFolderAndStoredObjects) {
    const std::string documents = Vexo::Helpers::PathHelper::Documents();
    // The trailing slash matters because callers append a file name directly.
    EXPECT_TRUE(documents.ends_with("/Documents/"));
    EXPECT_TRUE(std::filesystem::is_directory(documents));

    // Nothing is stored at the start, so the later check can only succeed through the Set call
    // between them.
    EXPECT_FALSE(StorageManager::HasLocalSave<Quabb::MapManifest>());
    auto manifest = std::make_shared<Quabb::MapManifest>();
    manifest->Info.push_back({"0.11", 2, 9});
    StorageManager::Set<Quabb::MapManifest>(manifest, true);
    EXPECT_TRUE(StorageManager::HasLocalSave<Quabb::MapManifest>());
    EXPECT_NE(
        ReadFile(StorageManager::GetFileName(Engine::Reflect::TypeOf<Quabb::MapManifest>())).find("\"d\""),
        std::string::npos)
        << "the manifest is stored as engine JSON with its one-letter keys";
}

// A data asset in engine JSON is read from the documents folder's override before the resource.
TEST_F(FrameworkServicesTest, DocumentsOverrideOfAJsonDataAsset) {
    // The file must exist before the asset is first asked for in this test. The outer key a holds
    // the manifest, the inner a its entries, and d is the map id, here 77.
    WriteFile(Documents() + "DefaultMapManifest_bs.txt", R"({"a":{"a":[{"a":"0.11","c":1,"d":77}]}})");
    const auto manifest = Quabb::DefaultMapManifest::Instance();
    ASSERT_EQ(manifest->MapManifest().Info.size(), 1u);
    EXPECT_EQ(manifest->MapManifest().Info[0].MapID, 77);
}

} // namespace

} // namespace GameTests
