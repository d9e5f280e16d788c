// The records of baked groups: round trips, the carried sprite subtype, refused subtypes and
// what a reader makes of partial or empty blocks.

#include "BatchingFixture.h"

#include "ExternalShared/serialization/ByteSerializerErrors.h"

namespace BatchingTests {

using S = ByteSerializer;

namespace {
// The type passed on is the static T, not the object's runtime type. The subclass test below
// depends on that difference.
template <class T> std::vector<std::uint8_t> Bytes(const T& value) {
    S::Serialize(&value, typeid(T));
    return S::ToArray();
}
// It adds no fields: a different runtime type is all the writer needs to refuse it.
struct OtherItem : Vexo::StaticRuntimeBatchingItem {};
} // namespace

// Vector2 at 17 closes the range: a type inserted among the three group types would move it and
// fail here.
TEST_F(BatchingTest, GroupRecordsTakeBuiltInKeys14To16) {
    EXPECT_EQ(S::GetKey(typeid(Vexo::RuntimeMeshCombiner)), 14);
    EXPECT_EQ(S::GetKey(typeid(Vexo::RuntimeSprite)), 15);
    EXPECT_EQ(S::GetKey(typeid(Vexo::StaticRuntimeBatchingItem)), 16);
    EXPECT_EQ(S::GetKey(typeid(Engine::Vector2)), 17);
}

TEST_F(BatchingTest, AGroupRoundTripsWithSpritesPlaceholdersAndEmptyBlocks) {
    Vexo::RuntimeMeshCombiner combiner;
    auto sprite = Sprite("Pictures/Red.png", 4, 5, 3);
    // Four different values, so that swapped components would show.
    sprite->drawingDimensions = {1, 2, 3, 4};
    combiner.Sprites.Add(sprite);
    combiner.Sprites.Add(Placeholder(7, 8, 9));
    // A null item is written as an empty block and keeps its place, which is why three items are
    // read back.
    combiner.Sprites.Add(nullptr);
    const std::vector<std::uint8_t> bytes = Bytes(combiner);

    const auto back = S::Deserialize<Vexo::RuntimeMeshCombiner>(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Sprites.Length, 3);
    auto* readSprite = dynamic_cast<Vexo::RuntimeSprite*>(back->Sprites.Buffer[0].get());
    ASSERT_NE(readSprite, nullptr) << "field 1500 carries the sprite";
    EXPECT_EQ(readSprite->sortingOrder, 3);
    EXPECT_EQ(readSprite->drawingDimensions, (Engine::Vector4{1, 2, 3, 4}));
    EXPECT_EQ(readSprite->localToWorldMatrix, Engine::Matrix4x4::Translate({4, 5, 0}));
    EXPECT_EQ(readSprite->bounds.center, sprite->bounds.center);
    ASSERT_TRUE(readSprite->m_TextureObj);
    EXPECT_EQ(*readSprite->m_TextureObj, *sprite->m_TextureObj);
    const Vexo::StaticRuntimeBatchingItem& placeholder = *back->Sprites.Buffer[1];
    // On a reference to a polymorphic object, typeid gives the runtime type, so this proves that
    // the placeholder did not come back as a sprite.
    EXPECT_EQ(typeid(placeholder), typeid(Vexo::StaticRuntimeBatchingItem));
    EXPECT_TRUE(placeholder.isStaticMesh);
    EXPECT_EQ(placeholder.sortingOrder, 9);
    EXPECT_FALSE(placeholder.m_TextureObj);
    ASSERT_TRUE(back->Sprites.Buffer[2]) << "an empty block is a plain item";
    EXPECT_FALSE(back->Sprites.Buffer[2]->isStaticMesh);
    // The empty block comes back as a plain item, which writes its box: stable from then on.
    const std::vector<std::uint8_t> again = Bytes(*back);
    EXPECT_EQ(Bytes(*S::Deserialize<Vexo::RuntimeMeshCombiner>(again)), again);
}

TEST_F(BatchingTest, AnItemOfAnotherSubclassIsRefused) {
    OtherItem other;
    try {
        // The cast makes T the base class, so the serializer is told one type and handed an object
        // of another. Without it T would be OtherItem and this check would not be the one tested.
        Bytes(static_cast<const Vexo::StaticRuntimeBatchingItem&>(other));
        FAIL() << "written";
    } catch (const ByteSerializerException& e) {
        // Finding the text at position 0 makes this a test of how the message starts; the child's
        // name after it is left open.
        EXPECT_EQ(
            std::string(e.what()).rfind("Unexpected Type: Parent: StaticRuntimeBatchingItem, Child: ", 0), 0u)
            << e.what();
    }
}

// The file id 0 that is written does not come back: the reader's new reference begins with
// DefaultFileID, and the record holds nothing to replace it.
TEST_F(BatchingTest, AReadReferenceStartsAtTheDefaultFileId) {
    auto item = Placeholder(0, 0, 0);
    item->m_TextureObj = std::make_shared<Vexo::VexoBundleObject>("abc", 0);
    const auto back = S::Deserialize<Vexo::StaticRuntimeBatchingItem>(Bytes(*item));
    ASSERT_TRUE(back && back->m_TextureObj);
    EXPECT_EQ(back->m_TextureObj->FileID(), Vexo::VexoBundleObject::DefaultFileID);
}

TEST_F(BatchingTest, EveryCutOfAGroupRecordFailsCleanly) {
    const std::vector<std::uint8_t> bytes =
        Record({Sprite("Pictures/Red.png", 4, 4, 0), Placeholder(30, 16, 5),
                Sprite("Pictures/Green.png", 40, 8, 10)});
    // The cuts run from the empty record to one byte short of the whole, so the complete record is
    // not among them.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        std::shared_ptr<void> loaded;
        // Failure has to be reported by the return value and also leave the pointer null, so that
        // a caller never gets a half-read group.
        EXPECT_FALSE(S().TryLoad(Engine::Reflect::TypeOf<Vexo::RuntimeMeshCombiner>(), loaded, part))
            << "a record cut after " << cut << " of " << bytes.size() << " bytes was loaded";
        EXPECT_EQ(loaded, nullptr) << "cut after " << cut << " bytes";
    }
}

} // namespace BatchingTests
