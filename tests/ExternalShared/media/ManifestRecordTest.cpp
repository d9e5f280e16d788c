// The manifest and bundle references as binary records: a full round trip, the layout the
// readers rely on, and the edge cases of references read from data.

#include "BundleFixture.h"

#include "Engine/core/Matrix4x4.h"
#include "Engine/core/Quaternion.h"
#include "ExternalShared/media/VexoBundleManifest.h"
#include "ExternalShared/media/VexoBundleRecordPairs.h"
#include "ExternalShared/serialization/ByteSerializerFields.h"

namespace MediaTests {

using Vexo::VexoBundleManifest;
using Vexo::VexoBundleManifestEntry;
using Vexo::VexoBundleManifestSpriteEntry;
using Vexo::VexoBundleObject;
using S = ByteSerializer;

namespace {

std::shared_ptr<VexoBundleManifestEntry> FullEntry() {
    auto entry = std::make_shared<VexoBundleManifestEntry>();
    entry->IsReferenced = true;
    // This value needs 37 bits. If the time were cut to 32 bits anywhere on the way, it would come
    // back as 0x34567890.
    entry->TimeCreated = 0x1234567890ull;
    entry->GUID = "3fa1c2";
    entry->FileID = 21300000;
    entry->ObjectType = Vexo::VexoBundleObjectType::Audio;
    entry->LoadType = Vexo::VexoBundleLoadType::Documents;
    entry->TextureLoadType = Vexo::TextureLoadType::Normal;
    entry->Path = "Sounds/jump.wav";
    // A null label and an empty label are different values, and the record has to keep them apart
    // as well as in order.
    entry->Labels = std::vector<std::optional<std::string>>{"sfx", std::nullopt, ""};
    auto sprite = std::make_shared<VexoBundleManifestSpriteEntry>();
    sprite->rect = {0, 0, 64, 32};
    // Differs from rect in all four numbers, so a mix-up of the two rectangles would show.
    sprite->textureRect = {2, 3, 60, 28};
    sprite->pivot = {32, 0};
    sprite->pixelsPerUnit = 100;
    sprite->extrude = 1;
    sprite->meshType = 1;
    sprite->border = {4, 5, 6, 7};
    // The z values are zero because the reader does not restore z; another value would break the
    // comparison after the round trip.
    sprite->vertices = std::vector<Engine::Vector3>{{-0.32f, 0, 0}, {0.32f, 0.32f, 0}};
    sprite->triangles = std::vector<int>{0, 1, 2};
    entry->Sprite = sprite;
    return entry;
}

template <class T>
std::shared_ptr<T> RoundTrip(const T& value) {
    const std::vector<std::uint8_t> bytes = S::SerializeReturn(value);
    return S::Deserialize<T>(bytes);
}

} // namespace

class ManifestRecordTest : public BundleTest {};

TEST_F(ManifestRecordTest, ManifestRoundTripsEveryStoredField) {
    VexoBundleManifest manifest;
    // The second entry is all defaults. It must still take its place in the list, or the entries
    // after such a one would move up.
    manifest.Entries = {FullEntry(), std::make_shared<VexoBundleManifestEntry>()};
    const auto back = RoundTrip(manifest);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Entries.size(), 2u);
    const VexoBundleManifestEntry& e = *back->Entries[0];
    EXPECT_FALSE(e.IsReferenced); // not stored
    EXPECT_EQ(e.TimeCreated, 0x1234567890ull);
    EXPECT_EQ(e.GUID, "3fa1c2");
    EXPECT_EQ(e.FileID, 21300000);
    EXPECT_EQ(e.ObjectType, Vexo::VexoBundleObjectType::Audio);
    EXPECT_EQ(e.LoadType, Vexo::VexoBundleLoadType::Documents);
    EXPECT_EQ(e.TextureLoadType, Vexo::TextureLoadType::Normal);
    EXPECT_EQ(e.Path, "Sounds/jump.wav");
    ASSERT_TRUE(e.Labels);
    EXPECT_EQ(*e.Labels, (std::vector<std::optional<std::string>>{"sfx", std::nullopt, ""}));
    ASSERT_TRUE(e.Sprite);
    const VexoBundleManifestSpriteEntry& s = *e.Sprite;
    EXPECT_EQ(s.rect, (Engine::Rect{0, 0, 64, 32}));
    EXPECT_EQ(s.textureRect, (Engine::Rect{2, 3, 60, 28}));
    EXPECT_EQ(s.pivot, (Engine::Vector2{32, 0}));
    EXPECT_EQ(s.pixelsPerUnit, 100);
    EXPECT_EQ(s.extrude, 1);
    EXPECT_EQ(s.meshType, 1);
    EXPECT_EQ(s.border, (Engine::Vector4{4, 5, 6, 7}));
    // The two lists are optional, so their presence is checked before they are dereferenced below.
    ASSERT_TRUE(s.vertices && s.triangles);
    EXPECT_EQ(*s.vertices, (std::vector<Engine::Vector3>{{-0.32f, 0, 0}, {0.32f, 0.32f, 0}}));
    EXPECT_EQ(*s.triangles, (std::vector<int>{0, 1, 2}));
    // A default entry has nothing to write and comes back default.
    EXPECT_TRUE(back->Entries[1]->GUID.empty());
    EXPECT_FALSE(back->Entries[1]->Sprite);
    EXPECT_FALSE(back->Entries[1]->Labels);
}

TEST_F(ManifestRecordTest, WholePictureSpriteHasNoMeshLists) {
    VexoBundleManifestSpriteEntry sprite;
    sprite.rect = {0, 0, 8, 8};
    sprite.textureRect = {0, 0, 8, 8};
    sprite.pivot = {4, 4};
    const auto back = RoundTrip(sprite);
    ASSERT_TRUE(back);
    // The lists come back absent, not empty, which is how a sprite that covers its whole picture
    // is told from one with an outline.
    EXPECT_FALSE(back->vertices);
    EXPECT_FALSE(back->triangles);
    EXPECT_EQ(back->pivot, (Engine::Vector2{4, 4}));
}

TEST_F(ManifestRecordTest, ManifestRecordsTakeTheirBuiltInKeys) {
    // Keys are compared with the manifest's own key, not with fixed numbers. Records added before
    // the manifest leave the test intact, while one put between these five would shift the later
    // keys and fail it.
    const int manifest = S::GetKey(typeid(VexoBundleManifest));
    EXPECT_GT(manifest, S::GetKey(typeid(Engine::Matrix4x4)));
    EXPECT_EQ(S::GetKey(typeid(VexoBundleManifestEntry)), manifest + 1);
    EXPECT_EQ(S::GetKey(typeid(VexoBundleManifestSpriteEntry)), manifest + 2);
    EXPECT_EQ(S::GetKey(typeid(VexoBundleObject)), manifest + 3);
    EXPECT_EQ(S::GetKey(typeid(Engine::Quaternion)), manifest + 4);
}

TEST_F(ManifestRecordTest, NewReferenceHasDefaultFileIdAndKeyOfGuidAndFileId) {
    EXPECT_EQ(VexoBundleObject().FileID(), 21300000);
    // The key is the GUID, an underscore and the file id. The bundle id is not part of it.
    EXPECT_EQ(VexoBundleObject("a", 7).Key(), "a_7");
    EXPECT_EQ(VexoBundleObject("3fa1c2").Key(), "3fa1c2_21300000");
    EXPECT_EQ(VexoBundleObject("a", 7, 3).ToString(), "GUID: a, FileID: 7, BundleID: 3");
}

// A stored file id 0 is left out, so a reference the reader makes comes back with the default
// id; the bundle builder therefore never hands out file id 0.
TEST_F(ManifestRecordTest, FileIdZeroIsNotWrittenAndReadsBackAsTheDefault) {
    const std::vector<std::uint8_t> bytes = S::SerializeReturn(VexoBundleObject("g", 0, 2));
    // The first three bytes are field 10, length 1, and the GUID. 0xA0 0x01 is the number 160,
    // which is 20 * 8 + 0: field 20 as a plain integer, here the bundle id 2. Nothing is written
    // for the file id.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x52, 0x01, 'g', 0xA0, 0x01, 0x02}));
    const auto back = S::Deserialize<VexoBundleObject>(bytes);
    ASSERT_TRUE(back);
    // The reader fills in a newly made reference, and a field missing from the bytes leaves that
    // reference's default in place.
    EXPECT_EQ(back->FileID(), 21300000);
    EXPECT_EQ(back->BundleID(), 2);
}

TEST_F(ManifestRecordTest, ReferencesDifferingOnlyInBundleIdAreEqualAndShareOneCacheEntry) {
    WriteBundle({{"Pictures/A.png", PngHeader(4, 4)}});
    VexoBundleObject one = Reference("Pictures/A.png");
    VexoBundleObject other = one;
    // The copy keeps GUID and file id, so the only difference from the original is the bundle id.
    other.SetBundleID(5);
    EXPECT_EQ(one, other);
    // Equal references must hash alike, or a hash container would file them apart and the asset
    // would be loaded twice.
    EXPECT_EQ(one.GetHashCode(), other.GetHashCode());
    EXPECT_EQ(std::hash<VexoBundleObject>{}(one), std::hash<VexoBundleObject>{}(other));
    const auto first = one.Bundle()->LoadAsset<Vexo::VexoBundleBytes>(one);
    const auto second = other.Bundle()->LoadAsset<Vexo::VexoBundleBytes>(other);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    // Two loads through two bundle ids leave one record, because the cache is indexed by the key
    // without the bundle id.
    EXPECT_EQ(Vexo::VexoBundle::Objects().size(), 1u);
    EXPECT_NE(one, VexoBundleObject(one.GUID(), 7));
}

TEST_F(ManifestRecordTest, ReadingOnlyANewBundleIdClearsTheCachedKeyAndEntry) {
    WriteBundle({{"Pictures/A.png", PngHeader(4, 4)}});
    auto reference = std::make_shared<VexoBundleObject>(Reference("Pictures/A.png"));
    // This first lookup stores the entry in the reference, which is what the rest of the test
    // relies on.
    ASSERT_TRUE(reference->Manifest());
    // Empty the lookup: only a fresh lookup would notice.
    reference->Bundle()->Manifest()->EntriesDictionary.clear();

    // FromBSArray is called directly so that it reads into the existing reference instead of a new
    // one. The read state is therefore set up by hand before each of the two reads.
    S::InitializeRead();
    // The bytes hold field 20, the bundle id, with the value 0. The reference has that id already,
    // so its stored entry stays and the emptied dictionary is not consulted.
    Vexo::VexoBundleObjectExtension::FromBSArray(reference, std::vector<std::uint8_t>{0xA0, 0x01, 0x00});
    EXPECT_TRUE(reference->Manifest()) << "an unchanged bundle id keeps the entry";
    EXPECT_FALSE(Engine::Log::Contains("Key not found"));

    S::InitializeRead();
    // Now the id changes from 0 to 4. The stored entry is dropped, and the new lookup finds the
    // dictionary empty.
    Vexo::VexoBundleObjectExtension::FromBSArray(reference, std::vector<std::uint8_t>{0xA0, 0x01, 0x04});
    EXPECT_EQ(reference->BundleID(), 4);
    EXPECT_FALSE(reference->Manifest()) << "a changed bundle id looks the entry up again";
    EXPECT_TRUE(Engine::Log::Contains("Key not found: " + reference->GUID() + " fileid: 21300000", Engine::LogLevel::Error));
    // The key is built anew but reads the same as before, since the bundle id does not enter it.
    EXPECT_EQ(reference->Key(), reference->GUID() + "_21300000");
}

TEST_F(ManifestRecordTest, EmptyEntryBlockGivesAnEntryNoLookupFinds) {
    // Field 10: one entry, an empty block.
    const std::vector<std::uint8_t> bytes = {0x52, 0x02, 0x01, 0x00};
    const auto manifest = S::Deserialize<VexoBundleManifest>(bytes);
    ASSERT_TRUE(manifest);
    ASSERT_EQ(manifest->Entries.size(), 1u);
    ASSERT_TRUE(manifest->Entries[0]);
    EXPECT_TRUE(manifest->Entries[0]->GUID.empty());

    // In a shipped manifest: references with no GUID are never looked up.
    Engine::AssetPackWriter writer;
    writer.Add("manifest", bytes);
    writer.SetMainAsset("manifest");
    folder.Write("internal_bundle", writer.Build());
    const auto bundle = Vexo::AssetBundles::GetBundle(0);
    // The GUID asked for equals the entry's empty one, so it is the rule against empty GUIDs that
    // stops a match. Both file id 0 and the default id are tried.
    EXPECT_FALSE(bundle->GetManifestEntry(VexoBundleObject("", 0)));
    EXPECT_FALSE(bundle->GetManifestEntry(VexoBundleObject()));
    // Shows that the bundle did open and holds the entry, so the two refusals above do not come
    // from a failed load.
    ASSERT_TRUE(bundle->Manifest());
    EXPECT_EQ(bundle->Manifest()->Entries.size(), 1u);
}

TEST_F(ManifestRecordTest, SpriteVerticesReadBackFlat) {
    VexoBundleManifestSpriteEntry sprite;
    sprite.vertices = std::vector<Engine::Vector3>{{1, 2, 0}};
    const auto back = RoundTrip(sprite);
    ASSERT_TRUE(back && back->vertices);
    EXPECT_EQ(*back->vertices, (std::vector<Engine::Vector3>{{1, 2, 0}}));

    // A stored z is skipped: outlines are flat.
    sprite.vertices = std::vector<Engine::Vector3>{{1, 2, 9}};
    const auto flattened = RoundTrip(sprite);
    ASSERT_TRUE(flattened && flattened->vertices);
    EXPECT_EQ(*flattened->vertices, (std::vector<Engine::Vector3>{{1, 2, 0}}));
}

TEST_F(ManifestRecordTest, RepeatedGuidAndFileIdKeepsTheFirstEntryAndSaysSo) {
    VexoBundleManifest manifest;
    // Two entries with the same GUID and file id but different paths, so the path tells which one
    // was kept.
    for (const char* path : {"first", "second"}) {
        auto entry = std::make_shared<VexoBundleManifestEntry>();
        entry->GUID = "same";
        entry->FileID = 1;
        entry->Path = path;
        manifest.Entries.push_back(entry);
    }
    // The return value counts the repeats, not the entries: two entries under one key give 1. It
    // must run before Find, which looks in the dictionary it fills.
    EXPECT_EQ(manifest.FillDictionary(), 1);
    ASSERT_TRUE(manifest.Find("same", 1));
    EXPECT_EQ(manifest.Find("same", 1)->Path, "first");
    EXPECT_TRUE(Engine::Log::Contains("repeats same fileid: 1", Engine::LogLevel::Warning));
}

TEST_F(ManifestRecordTest, CorruptManifestBytesRaiseInsteadOfReadingOn) {
    // Each case announces more than it holds. In the second, a block of two bytes claims 127
    // entries with one byte left, so the count has to be checked against the remaining bytes
    // before it is believed.
    const std::vector<std::uint8_t> cases[] = {
        {0x52, 0x05, 0x01, 0x03, 0x2A}, // an entry block longer than the list block
        {0x52, 0x02, 0x7F, 0x00},       // a count the bytes cannot hold
        {0x52, 0x03, 0x01, 0x01, 0x2A}, // an entry whose field runs past its block
    };
    for (const auto& bytes : cases) {
        // Any exception type will do; what matters is that no half-read manifest is returned.
        EXPECT_ANY_THROW(S::Deserialize<VexoBundleManifest>(bytes)) << bytes.size() << " bytes";
    }
}

} // namespace MediaTests
