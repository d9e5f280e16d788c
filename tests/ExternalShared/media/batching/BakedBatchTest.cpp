// Baked sprite groups: culling, merging by sorting order, the change test, atlas moves, and a
// group drawn on the screen.

#include "BatchingFixture.h"
#include "support/TestOutput.h"

#include "Engine/render/Mesh.h"
#include "Engine/render/MeshDrawer.h"
#include "ExternalShared/media/atlas/AtlasNode.h"

#include <filesystem>

namespace BatchingTests {

namespace {
// The count is cast so that it compares with plain int literals without a signed and unsigned
// mismatch. The batch must already have its mesh.
int VertexCount(const Vexo::StaticBatch& batch) { return static_cast<int>(batch.mesh->VertexCount()); }
} // namespace

// One unit is one screen pixel here, so the 16 x 16 red picture at (4, 4) covers 4 to 20 on both
// axes, and the green one at (40, 8) covers x 40 to 56 and y 8 to 24. The first two probes fall
// inside them; (30, 28) falls outside both and shows the black background.
TEST_F(BatchingTest, AGroupDrawsItsSpritesFromItsAtlas) {
    Group({Sprite("Pictures/Red.png", 4, 4, 0), Sprite("Pictures/Green.png", 40, 8, 1)});
    Settle();
    EXPECT_EQ(ScreenPixel(10, 10), (Engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(ScreenPixel(47, 15), (Engine::Color32{0, 255, 0, 255}));
    EXPECT_EQ(ScreenPixel(30, 28), (Engine::Color32{0, 0, 0, 255})) << "nothing between them";
    EXPECT_EQ(Vexo::RuntimeAtlas::Atlases().count("Group"), 1u) << "the atlas is named after the group";
    // Kept for a look.
    Engine::WritePng(host->Draw().ScreenBuffer(), TestSupport::OutputPath("quabb-baked-group.png"));
}

// Sprites gather into one batch until a placeholder splits them, and each batch takes the sorting
// order of its last sprite: orders 3 and 7 with nothing between give one batch of order 7. A split
// keeps room for the placeholder's own renderer, here order 5 between batches 0 and 10.
TEST_F(BatchingTest, PlaceholdersSplitBatchesAndEachBatchTakesItsLastOrder) {
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<Vexo::StaticRuntimeBatchingItem>> items;
        std::vector<int> orders; // of the batches in use
    };
    const std::vector<Case> cases = {
        {"A 0, placeholder 5, B 10",
         {Sprite("Pictures/Red.png", 4, 4, 0), Placeholder(30, 16, 5),
          Sprite("Pictures/Green.png", 40, 8, 10)},
         {0, 10}},
        {"a placeholder first opens no empty batch",
         {Placeholder(30, 16, 0), Sprite("Pictures/Red.png", 4, 4, 1),
          Sprite("Pictures/Green.png", 40, 8, 2)},
         {2}},
        {"no placeholder: one batch",
         {Sprite("Pictures/Red.png", 4, 4, 3), Sprite("Pictures/Green.png", 40, 8, 7)},
         {7}},
    };
    // Each case gets its own group name, and with it its own atlas, because the atlas is named
    // after the group.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vexo::RuntimeMeshCombiner& group = Group(c.items, "Group" + std::to_string(index++));
        Settle();
        // This has to stop the test on a mismatch, since the loop below indexes batches by the
        // expected count.
        ASSERT_EQ(group.UsedBatches(), static_cast<int>(c.orders.size()));
        for (std::size_t i = 0; i < c.orders.size(); ++i) {
            EXPECT_EQ(group.batches[i]->sortingOrder, c.orders[i]) << "batch " << i;
            EXPECT_EQ(group.batches[i]->renderer->SortingOrder(), c.orders[i]);
            EXPECT_GT(VertexCount(*group.batches[i]), 0);
        }
    }
}

TEST_F(BatchingTest, AnUnchangedPassRebuildsNothing) {
    Vexo::RuntimeMeshCombiner& group = Group({Sprite("Pictures/Red.png", 4, 4, 0)});
    Settle();
    // The count is taken after the first rebuild. Without the check that it is above zero, a group
    // that never rebuilt would pass the comparison too.
    const int rebuilds = group.Rebuilds();
    ASSERT_GT(rebuilds, 0);
    Settle(3);
    EXPECT_EQ(group.Rebuilds(), rebuilds);
    EXPECT_EQ(VertexCount(*group.batches[0]), 4) << "the mesh stays as the last rebuild left it";
}

// The camera sees x from 0 to 64, so a sprite at x = 500 is culled from the first frame on. No
// picture is requested, the atlas gets no node and the first batch exists with an empty mesh.
TEST_F(BatchingTest, ASpriteNeverInViewNeverAsksForItsPicture) {
    Vexo::RuntimeMeshCombiner& group = Group({Sprite("Pictures/Red.png", 500, 4, 0)});
    Settle();
    EXPECT_EQ(group.Rebuilds(), 0) << "the change test finds nothing";
    EXPECT_TRUE(group.Atlas->NodeDictionary().empty());
    EXPECT_EQ(VertexCount(*group.batches[0]), 0);
}

// A batch stays in the list after the number in use falls, so its mesh has to be emptied or it
// would go on drawing old sprites.
TEST_F(BatchingTest, BatchesLeftUnusedAreEmptied) {
    auto b = Sprite("Pictures/Green.png", 40, 8, 10);
    // Sprites keep the order in which they are passed: red is Buffer[0], the placeholder Buffer[1]
    // and green Buffer[2]. The moves below rely on these places.
    Vexo::RuntimeMeshCombiner& group =
        Group({Sprite("Pictures/Red.png", 4, 4, 0), Placeholder(30, 16, 5), b});
    Settle();
    ASSERT_EQ(group.UsedBatches(), 2);
    // B leaves the view: only one batch is in use, and the second draws nothing any more.
    group.Sprites.Buffer[2]->UpdatePosition({500.0f, 8.0f, 0.0f});
    Settle(2);
    EXPECT_EQ(group.UsedBatches(), 2) << "the placeholder still splits after A";
    // With red gone as well, no visible sprite comes before the placeholder, so it no longer
    // splits anything and the count falls to one.
    group.Sprites.Buffer[0]->UpdatePosition({500.0f, 4.0f, 0.0f});
    Settle(2);
    EXPECT_EQ(group.UsedBatches(), 1);
    // The second batch is still there to be read, although it is no longer in use.
    EXPECT_EQ(VertexCount(*group.batches[1]), 0);
    EXPECT_EQ(ScreenPixel(47, 15), (Engine::Color32{0, 0, 0, 255})) << "no ghost of B";
}

// When a picture changes its place in the atlas, the sprite rewrites its uvs, marks itself dirty
// and leaves its positions alone. The next frame's change test then sees the dirty mark.
TEST_F(BatchingTest, AMovedAtlasPictureGetsNewUvsWithoutNewPositions) {
    Vexo::RuntimeMeshCombiner& group = Group({Sprite("Pictures/Red.png", 4, 4, 0)});
    Settle();
    // The list holds the base item type, so the cast is needed to reach the sprite's vertex helper
    // and dirty mark.
    auto* sprite = dynamic_cast<Vexo::RuntimeSprite*>(group.Sprites.Buffer[0].get());
    ASSERT_NE(sprite, nullptr);
    const auto positions = sprite->vh->m_Positions->ToArray();
    const Engine::Vector2 firstUv = sprite->vh->m_Uv0S->Buffer[0];
    const int rebuilds = group.Rebuilds();

    // A node with the rectangle the sprite already has must not set the mark, or each such notice
    // would cost a rebuild.
    Vexo::AtlasNode same;
    same.uvRect = sprite->UvRect();
    sprite->OnRuntimeAtlasSizeChanged(same);
    EXPECT_FALSE(sprite->isDirty) << "an unchanged place marks nothing";

    Vexo::AtlasNode moved;
    // The rectangle is x, y, width and height in atlas uvs. The lower-left vertex has the
    // normalised uv (0, 0), so it lands on the corner itself: 0.5 + 0 * 16/1024 = 0.5, and 0.25 in
    // the same way.
    moved.uvRect = {0.5f, 0.25f, 16.0f / 1024.0f, 16.0f / 1024.0f};
    sprite->OnRuntimeAtlasSizeChanged(moved);
    EXPECT_TRUE(sprite->isDirty);
    EXPECT_NE(sprite->vh->m_Uv0S->Buffer[0], firstUv);
    EXPECT_EQ(sprite->vh->m_Uv0S->Buffer[0], (Engine::Vector2{0.5f, 0.25f})) << "the lower-left vertex";
    for (int i = 0; i < positions.Length(); ++i)
        EXPECT_EQ(sprite->vh->m_Positions->Buffer[i], positions[i]);
    // One frame is enough because the picture is already loaded, and it allows exactly one more
    // rebuild.
    Settle(1);
    EXPECT_EQ(group.Rebuilds(), rebuilds + 1) << "a dirty sprite rebuilds the batches";
}

TEST_F(BatchingTest, NormalisedVertexPositionsOfAnUntrimmedPicture) {
    // 64 x 32 pixels, pivot (32, 16), 100 pixels per unit.
    Vexo::VexoBundleManifestSpriteEntry entry;
    // The vertices below follow from these numbers: the left edge is (0 - 32) / 100 = -0.32 and
    // the top edge is (32 - 16) / 100 = 0.16.
    entry.rect = entry.textureRect = {0, 0, 64, 32};
    entry.pivot = {32, 16};
    entry.pixelsPerUnit = 100;
    entry.vertices = std::vector<Engine::Vector3>{
        {-0.32f, -0.16f, 0}, {-0.32f, 0.16f, 0}, {0.32f, 0.16f, 0}, {0.32f, -0.16f, 0}};
    entry.triangles = std::vector<int>{0, 1, 2, 2, 3, 0};
    // The fixture's bundle gives its pictures pivot (0, 0) and one pixel per unit, so the entry is
    // overwritten before a sprite is made from it.
    auto picture = Picture("Pictures/Wide.png");
    *picture->Manifest()->Sprite = entry;
    // This sprite belongs to no group, so the test itself makes the calls in order: enable it with
    // an atlas, make it visible, rebuild, then run frames for the picture to load.
    auto sprite = std::make_shared<Vexo::RuntimeSprite>(0, Engine::Matrix4x4::Identity(), nullptr, picture);
    sprite->OnEnable(Vexo::RuntimeAtlas::GetAtlas("Direct"));
    sprite->isVisible = true;
    sprite->Rebuild();
    Settle(2);
    ASSERT_EQ(sprite->SavedUv().LengthOrZero(), 4);
    // Values such as 0.32 are not exact in a float, hence a tolerance. The trimmed test below uses
    // whole units and can compare exactly.
    const float eps = 1e-6f;
    EXPECT_NEAR(sprite->SavedUv()[0].x, 0.0f, eps);
    EXPECT_NEAR(sprite->SavedUv()[0].y, 0.0f, eps);
    EXPECT_NEAR(sprite->SavedUv()[2].x, 1.0f, eps);
    EXPECT_NEAR(sprite->SavedUv()[2].y, 1.0f, eps);
    // The result holds left, bottom, right and top, in units from the pivot.
    const Engine::Vector4 d = Vexo::RuntimeSprite::DrawingDimensions(entry);
    EXPECT_NEAR(d.x, -0.32f, eps);
    EXPECT_NEAR(d.y, -0.16f, eps);
    EXPECT_NEAR(d.z, 0.32f, eps);
    EXPECT_NEAR(d.w, 0.16f, eps);
}

// Uvs are measured against the stored pixels, not the full picture. The left vertex is at pixel
// -24 + 32 = 8, and (8 - 8) / 48 = 0; the right one is at 24 + 32 = 56, and (56 - 8) / 48 = 1.
// Against the full width the left uv would be 8 / 64 = 0.125.
TEST_F(BatchingTest, TrimmedPictureUvsStartAtTheStoredPixels) {
    Vexo::VexoBundleManifestSpriteEntry entry;
    entry.rect = {0, 0, 64, 32};
    entry.textureRect = {8, 4, 48, 24}; // the stored pixels
    entry.pivot = {32, 16};
    entry.pixelsPerUnit = 1;
    entry.vertices = std::vector<Engine::Vector3>{{-24, -12, 0}, {-24, 12, 0}, {24, 12, 0}, {24, -12, 0}};
    entry.triangles = std::vector<int>{0, 1, 2, 2, 3, 0};
    auto picture = Picture("Pictures/Wide.png");
    *picture->Manifest()->Sprite = entry;
    auto sprite = std::make_shared<Vexo::RuntimeSprite>(0, Engine::Matrix4x4::Identity(), nullptr, picture);
    sprite->OnEnable(Vexo::RuntimeAtlas::GetAtlas("Direct"));
    sprite->Rebuild();
    Settle(2);
    ASSERT_EQ(sprite->SavedUv().LengthOrZero(), 4);
    EXPECT_EQ(sprite->SavedUv()[0], (Engine::Vector2{0.0f, 0.0f}));
    EXPECT_EQ(sprite->SavedUv()[2], (Engine::Vector2{1.0f, 1.0f}));
}

// One bad index or an incomplete triangle refuses the whole mesh, so no vertices are left behind,
// not even those of valid indices.
TEST_F(BatchingTest, UnusableSpriteMeshesDrawNothing) {
    struct Case {
        const char* what;
        std::vector<int> triangles;
    };
    const std::vector<Case> cases = {{"index past the vertices", {0, 1, 9}},
                                     {"negative index", {0, -1, 2}},
                                     {"not whole triangles", {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto picture = Picture("Pictures/Red.png");
        picture->Manifest()->Sprite->triangles = c.triangles;
        auto sprite =
            std::make_shared<Vexo::RuntimeSprite>(0, Engine::Matrix4x4::Identity(), nullptr, picture);
        // The case's text is part of the atlas name, so the cases do not share an atlas.
        sprite->OnEnable(Vexo::RuntimeAtlas::GetAtlas(std::string("Bad ") + c.what));
        sprite->Rebuild();
        Settle(2);
        EXPECT_EQ(sprite->vh->currentVertCount(), 0);
    }
}

// A record that can't be read still leaves a usable, empty combiner, so callers can go on reading
// it and frames can go on running.
TEST_F(BatchingTest, ABrokenGroupRecordGivesAnEmptyGroupAndAClearError) {
    std::vector<std::uint8_t> bytes = Record({Sprite("Pictures/Red.png", 4, 4, 0)});
    bytes.resize(bytes.size() / 2);
    // The object is built by hand because Group() takes items and writes a whole record itself.
    Engine::SceneObject* object = Engine::SceneObject::Create("Broken");
    auto* behaviour = object->AddComponent<Vexo::RuntimeMeshCombinerBehaviour>(bytes);
    ASSERT_TRUE(behaviour->Combiner);
    EXPECT_EQ(behaviour->Combiner->Sprites.Length, 0);
    EXPECT_TRUE(Engine::Log::Contains("Broken has an unreadable record", Engine::LogLevel::Error));
    // A frame has to run through with the empty group in the scene.
    Settle(1);
}

// The object has no sprite renderers of its own, so the message reports 0 of them, and at
// information level only.
TEST_F(BatchingTest, ALoadedGroupReportsLeftOverRenderersWithoutAnError) {
    Group({Sprite("Pictures/Red.png", 4, 4, 0)});
    EXPECT_TRUE(
        Engine::Log::Contains("Baked sprite group Group: 0 sprite renderers", Engine::LogLevel::Information));
    EXPECT_FALSE(Engine::Log::Contains("sprite renderers", Engine::LogLevel::Error));
}

} // namespace BatchingTests
