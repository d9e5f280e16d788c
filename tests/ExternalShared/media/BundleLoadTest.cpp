// Opening the content bundle from the streaming-assets folder, looking entries up by GUID and
// file id, and loading an asset's bytes once for every reference to it.

#include "BundleFixture.h"

#include "ExternalShared/media/VexoBundleObjectHelper.h"
#include "support/CountingAllocator.h"

#include <filesystem>

namespace MediaTests {

using Vexo::VexoBundleObject;

namespace {
// Takes the text's characters as they are, with no terminating zero, so a file written from it
// holds exactly those bytes.
std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }
} // namespace

class BundleLoadTest : public BundleTest {};

TEST_F(BundleLoadTest, EveryBundleIdLeadsToTheInternalBundleInStreamingAssets) {
    // No bundle has been written at this point, so the name and the path must be available without
    // opening the file.
    const auto bundle = Vexo::AssetBundles::GetBundle(0);
    // The two results are compared as pointers: ids 0 and 17 must give the same object, not two
    // that look alike.
    EXPECT_EQ(bundle, Vexo::AssetBundles::GetBundle(17));
    EXPECT_EQ(bundle->Name, "internal");
    EXPECT_TRUE(bundle->InBuild);
    EXPECT_EQ(bundle->FilePath(), folder.Path() + "/internal_bundle");
}

TEST_F(BundleLoadTest, EntryFoundByGuidAndFileIdWithItsBytes) {
    // The header carries the width and height, which is what the sprite geometry below is worked
    // out from. These bytes would not decode as a picture, but nothing here decodes them.
    std::vector<std::uint8_t> png = PngHeader(64, 32);
    // The settings line starts with the folder it applies to. The picture takes its pivot and
    // border from it, while the sound lies outside that folder.
    WriteBundle({{"Pictures/Forms/Fish.png", png}, {"Sounds/jump.wav", Text("RIFF")}},
                "Pictures/ pivot=0.5,0 border=1,2,3,4 labels=form");
    const VexoBundleObject fish = Reference("Pictures/Forms/Fish.png");
    const auto entry = fish.Manifest();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->Path, "Pictures/Forms/Fish.png");
    EXPECT_EQ(entry->ObjectType, Vexo::VexoBundleObjectType::FastTexture);
    EXPECT_EQ(entry->LoadType, Vexo::VexoBundleLoadType::Assetbundle);
    ASSERT_TRUE(entry->Sprite);
    EXPECT_EQ(entry->Sprite->rect, (Engine::Rect{0, 0, 64, 32}));
    EXPECT_EQ(entry->Sprite->textureRect, (Engine::Rect{0, 0, 64, 32}));
    // The pivot is given as fractions of the picture and stored in pixels: 0.5 of the width 64 is
    // 32, and 0 of the height 32 is 0.
    EXPECT_EQ(entry->Sprite->pivot, (Engine::Vector2{32, 0}));
    EXPECT_EQ(entry->Sprite->border, (Engine::Vector4{1, 2, 3, 4}));

    // The whole way from reference to bytes: the reference names its bundle, and the bundle
    // resolves the entry's path in the pack. The bytes must come back unchanged.
    const auto bytes = fish.Bundle()->AssetBytes(fish);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), png);

    const VexoBundleObject jump = Reference("Sounds/jump.wav");
    ASSERT_TRUE(jump.Manifest());
    EXPECT_EQ(jump.Manifest()->ObjectType, Vexo::VexoBundleObjectType::Audio);
    // Sprite geometry belongs to pictures, so readers of an entry must expect none for other
    // kinds.
    EXPECT_FALSE(jump.Manifest()->Sprite);
    EXPECT_TRUE(Vexo::VexoBundleObjectHelper::IsValid(&jump));
    EXPECT_FALSE(Vexo::VexoBundleObjectHelper::IsValid(nullptr));
}

// A lookup needs both parts of the key to match. The first case has an unknown GUID; the second
// has a known GUID with file id 7, where the entry is stored under 21300000.
TEST_F(BundleLoadTest, UnknownGuidOrFileIdLogsKeyNotFound) {
    WriteBundle({{"Pictures/A.png", PngHeader(2, 2)}});
    const VexoBundleObject known = Reference("Pictures/A.png");
    const struct {
        VexoBundleObject reference;
        std::string message;
    } cases[] = {
        {VexoBundleObject("nope", 5), "Key not found: nope fileid: 5"},
        {VexoBundleObject(known.GUID(), 7), "Key not found: " + known.GUID() + " fileid: 7"},
    };
    for (const auto& test : cases) {
        // Cleared for each case, so a message logged by the case before cannot satisfy the check.
        Engine::Log::ClearCaptured();
        EXPECT_FALSE(test.reference.Manifest());
        EXPECT_FALSE(Vexo::VexoBundleObjectHelper::IsValid(&test.reference));
        EXPECT_TRUE(Engine::Log::Contains(test.message, Engine::LogLevel::Error)) << test.message;
        // Loading goes through the same lookup, so a reference without an entry gives no asset and
        // does not throw.
        EXPECT_FALSE(test.reference.Bundle()->LoadAsset<Vexo::VexoBundleBytes>(test.reference));
    }
}

TEST_F(BundleLoadTest, MissingBundleFailsEveryLookupAndIsTriedAgainLater) {
    // A reference can be made before its bundle exists; nothing is looked up until Manifest() is
    // called.
    const VexoBundleObject a = Reference("Pictures/A.png");
    EXPECT_FALSE(a.Manifest());
    EXPECT_TRUE(Engine::Log::Contains("Asset pack not found", Engine::LogLevel::Error));
    // Two errors are expected from one lookup: why the bundle could not be opened, and which key
    // was therefore not found.
    EXPECT_TRUE(Engine::Log::Contains("Key not found: " + a.GUID(), Engine::LogLevel::Error));

    // The same reference object is asked again, so a failed lookup must not be held in it as a
    // final answer.
    WriteBundle({{"Pictures/A.png", PngHeader(2, 2)}});
    EXPECT_TRUE(a.Manifest()) << "the bundle that appeared is opened at the next lookup";
}

TEST_F(BundleLoadTest, MissingBundleIsRememberedUntilItsFileChanges) {
    const VexoBundleObject a = Reference("Pictures/A.png");
    const VexoBundleObject b = Reference("Pictures/B.png");
    // The first failure does the costly work: it tries the file, logs the errors and remembers the
    // outcome for the repeats below.
    EXPECT_FALSE(a.Manifest());
    Engine::Log::ClearCaptured();
    {
        // Counts allocations while it lives. Ten repeated lookups must make none, which rules out
        // building a path or a log message each time. The braces end the count before the later
        // checks.
        TestSupport::AllocationScope scope;
        for (int i = 0; i < 10; ++i)
            EXPECT_FALSE(a.Manifest());
        EXPECT_EQ(scope.Count(), 0u) << "a bundle known to be missing is not opened again";
    }
    EXPECT_FALSE(Engine::Log::Contains("Key not found")) << "each reference is reported once";
    // The bundle is already known to be missing, but this reference has not been reported yet, so
    // its own key must still appear in the log.
    EXPECT_FALSE(b.Manifest());
    EXPECT_TRUE(Engine::Log::Contains("Key not found: " + b.GUID(), Engine::LogLevel::Error));

    // A file that appears is opened again, and so is a damaged one that is replaced.
    folder.Write("internal_bundle", Text("hello, not a bundle at all"));
    // Clearing here shows that the change of file also starts the reporting afresh: the key of the
    // first reference was logged once before and must be logged again.
    Engine::Log::ClearCaptured();
    EXPECT_FALSE(a.Manifest());
    EXPECT_TRUE(Engine::Log::Contains("wrong signature", Engine::LogLevel::Error));
    EXPECT_TRUE(Engine::Log::Contains("Key not found: " + a.GUID(), Engine::LogLevel::Error));
    // Overwrites the damaged file. The remembered failure belongs to the old contents and must not
    // block the new ones.
    WriteBundle({{"Pictures/A.png", PngHeader(2, 2)}});
    EXPECT_TRUE(a.Manifest());
}

TEST_F(BundleLoadTest, DamagedBundleOrManifestGivesNoEntriesAndAReason) {
    // The last two cases leave their bytes empty because they need a pack writer; the loop builds
    // them by name.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"not a pack", Text("hello, not a bundle at all"), "wrong signature"},
        {"manifest unreadable", {}, "manifest is unreadable"},
        {"no manifest", {}, "has no manifest"},
    };
    for (const auto& test : cases) {
        // Every case uses the same file name, so what the previous bundle object remembered has to
        // go before the next file is written.
        FrameworkStatics::ResetForTests(); // a fresh bundle registry, as no host runs here
        Engine::Log::ClearCaptured();
        std::vector<std::uint8_t> bytes = test.bytes;
        if (std::string(test.name) == "manifest unreadable") {
            Engine::AssetPackWriter writer;
            // The pack itself is sound, but its manifest is not: the second byte announces a block
            // of 127 bytes and only one follows.
            writer.Add("manifest", std::vector<std::uint8_t>{0x52, 0x7F, 0x01});
            writer.SetMainAsset("manifest");
            bytes = writer.Build();
        } else if (std::string(test.name) == "no manifest") {
            // SetMainAsset is left out on purpose: the pack opens and holds a picture, but no
            // asset is marked as the manifest.
            Engine::AssetPackWriter writer;
            writer.Add("Pictures/A.png", PngHeader(1, 1));
            bytes = writer.Build();
        }
        folder.Write("internal_bundle", bytes);
        const VexoBundleObject a = Reference("Pictures/A.png");
        EXPECT_FALSE(a.Manifest()) << test.name;
        EXPECT_TRUE(Engine::Log::Contains(test.reason, Engine::LogLevel::Error)) << test.name;
        EXPECT_TRUE(Engine::Log::Contains("Key not found", Engine::LogLevel::Error)) << test.name;
    }
}

TEST_F(BundleLoadTest, LoadedAssetIsCachedUnderItsKeyAndNeverReloaded) {
    WriteBundle({{"Pictures/A.png", PngHeader(2, 2)}});
    const VexoBundleObject a = Reference("Pictures/A.png");
    const auto first = a.Bundle()->LoadAsset<Vexo::VexoBundleBytes>(a);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Name, "Pictures/A.png");
    EXPECT_EQ(first->Bytes, PngHeader(2, 2));
    // The cache is shared by all bundles and indexed by the reference's key. at() throws if the
    // load left no record, which fails the test.
    const auto& record = Vexo::VexoBundle::Objects().at(a.Key());
    EXPECT_TRUE(record->isLoaded) << "a later asynchronous request must not load a second copy";
    // A second reference made from the GUID alone takes the default file id, so it has the same
    // key and must get the very same object, not an equal copy.
    EXPECT_EQ(a.Bundle()->LoadAsset<Vexo::VexoBundleBytes>(VexoBundleObject(a.GUID())), first);
}

TEST_F(BundleLoadTest, AssetCachedAsAnotherTypeIsRefused) {
    WriteBundle({{"Pictures/A.png", PngHeader(2, 2)}});
    const VexoBundleObject a = Reference("Pictures/A.png");
    // The first load creates the cache record that the test then alters.
    ASSERT_TRUE(a.Bundle()->LoadAsset<Vexo::VexoBundleBytes>(a));
    struct Other {};
    auto& record = *Vexo::VexoBundle::Objects().at(a.Key());
    // The record is changed in place to a type no caller can ask for. The next load must compare
    // types and refuse, because handing out the held object as the wrong type would be undefined
    // behaviour.
    record.ObjectType = typeid(Other);
    EXPECT_FALSE(a.Bundle()->LoadAsset<Vexo::VexoBundleBytes>(a));
    EXPECT_TRUE(Engine::Log::Contains("cached as another type", Engine::LogLevel::Error));
}

TEST_F(BundleLoadTest, EntryWhoseAssetIsMissingFromThePackGivesNone) {
    // A manifest that names a path the pack does not hold.
    Vexo::VexoBundleManifest manifest;
    auto entry = std::make_shared<Vexo::VexoBundleManifestEntry>();
    entry->GUID = "g";
    entry->FileID = 1;
    entry->Path = "Pictures/Gone.png";
    manifest.Entries.push_back(entry);
    ByteSerializer::EnsureRegistry();
    Engine::AssetPackWriter writer;
    writer.Add("manifest", ByteSerializer::SerializeReturn(manifest));
    writer.SetMainAsset("manifest");
    folder.Write("internal_bundle", writer.Build());

    const VexoBundleObject gone("g", 1);
    // The entry is found because this lookup reads only the manifest. Whether the pack holds the
    // path comes out when the bytes are asked for, so a valid entry does not promise an asset.
    ASSERT_TRUE(gone.Manifest());
    EXPECT_FALSE(gone.Bundle()->AssetBytes(gone));
    EXPECT_FALSE(gone.Bundle()->LoadAsset<Vexo::VexoBundleBytes>(gone));
    EXPECT_TRUE(Engine::Log::Contains("has no asset \"Pictures/Gone.png\"", Engine::LogLevel::Error));
}

} // namespace MediaTests
