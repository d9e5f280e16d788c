#include "support/GameFixture.h"

#include "Engine/objects/SceneObject.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/SpriteDrawer.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/media/AssetBundles.h"
#include "ExternalShared/media/VexoBundle.h"
#include "Scripts/pictures/BundlePictures.h"
#include "Scripts/pictures/GamePictures.h"

#include <filesystem>

namespace GameTests {
namespace {

using Quabb::BundlePictures;
using Quabb::GamePictures;
using Quabb::PieceSide;
using Quabb::PlatformTypes;
using Quabb::PlayerForms;

class GamePicturesTest : public GameFixture {
protected:
    // Test binaries live in <build>/tests; the build puts the bundle in <build>/StreamingAssets.
    static void UseShippedBundle() {
        const auto build = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
        Engine::Paths::SetStreamingAssetsPath((build / "StreamingAssets").string());
    }
    static int Drawers(Engine::SceneObject& object) {
        return static_cast<int>(object.GetComponentsInChildren<Engine::SpriteDrawer>(true).size());
    }
};

TEST_F(GamePicturesTest, EveryKindAndFormHasItsDrawnPicture) {
    UseShippedBundle();
    ASSERT_TRUE(BundlePictures::Available());
    for (int kind = static_cast<int>(PlatformTypes::Standard); kind <= static_cast<int>(PlatformTypes::GasField);
         ++kind) {
        for (PieceSide side : {PieceSide::Start, PieceSide::Middle, PieceSide::End}) {
            const std::string path = GamePictures::PiecePath(static_cast<PlatformTypes>(kind), side);
            Engine::Sprite* sprite = BundlePictures::Sprite(path);
            ASSERT_NE(sprite, nullptr) << path;
            EXPECT_EQ(sprite->GetTexture()->Height(), 128) << path;
        }
    }
    for (int form = static_cast<int>(PlayerForms::Humanoid); form <= static_cast<int>(PlayerForms::LightningRod);
         ++form) {
        const std::string path = GamePictures::FormPath(static_cast<PlayerForms>(form));
        EXPECT_NE(BundlePictures::Sprite(path), nullptr) << path;
    }
    EXPECT_FALSE(Engine::Log::Contains("Key not found"));
}

TEST_F(GamePicturesTest, DrawnPiecesFillTheirSlotAndEndsCarryTheirCaps) {
    UseShippedBundle();
    Engine::SceneObject* start = Engine::SceneObject::Create("Start");
    Engine::SceneObject* middle = Engine::SceneObject::Create("Middle");
    GamePictures::AddPiece(*start, PlatformTypes::Ice, PieceSide::Start);
    GamePictures::AddPiece(*middle, PlatformTypes::Ice, PieceSide::Middle);
    EXPECT_EQ(Drawers(*start), 2);
    EXPECT_EQ(Drawers(*middle), 1);
    // Half a tile beside a cap of the same width: one unit, the platform's slot.
    for (Engine::SpriteDrawer* drawer : start->GetComponentsInChildren<Engine::SpriteDrawer>(true)) {
        const float width = drawer->GetSprite()->TextureRect().width / drawer->GetSprite()->PixelsPerUnit() *
                            drawer->GetTransform().LocalScale().x;
        EXPECT_NEAR(width, 0.5f, 1e-4f);
    }
    Engine::SceneObject* wall = Engine::SceneObject::Create("Wall");
    GamePictures::AddPiece(*wall, PlatformTypes::Wall, PieceSide::Middle);
    EXPECT_EQ(Drawers(*wall), 1); // the standing wall is the wall hazard's stones, not a picture
}

TEST_F(GamePicturesTest, WithoutTheBundlePlainBlocksAreDrawnQuietly) {
    Engine::Paths::SetStreamingAssetsPath((Folder() / "nothing here").string());
    EXPECT_FALSE(BundlePictures::Available());
    Engine::SceneObject* piece = Engine::SceneObject::Create("Piece");
    GamePictures::AddPiece(*piece, PlatformTypes::Water, PieceSide::Start);
    ASSERT_EQ(Drawers(*piece), 1);
    EXPECT_EQ(piece->GetComponent<Engine::SpriteDrawer>()->GetSprite(), GamePictures::Block());
    EXPECT_FALSE(Engine::Log::Contains("Key not found"));
}

} // namespace
} // namespace GameTests

namespace GameTests {
namespace {

// The sky strip is made once at the screen's height and spans ten units, so the camera, which
// shows ten units of height at the design shape, draws it a texel a pixel: smooth, and copied
// row by row; opaque, so nothing under it is drawn first.
TEST_F(GamePicturesTest, TheSkyIsMadeAtTheScreensHeightToBeDrawnATexelAPixel) {
    UseShippedBundle();
    ASSERT_TRUE(BundlePictures::Available());
    host->Draw().SetScreenSize(1366, 768);
    Engine::Sprite* sky = GamePictures::Sky();
    ASSERT_NE(sky, nullptr);
    const Engine::Texture& texture = *sky->GetTexture();
    EXPECT_EQ(texture.Width(), 768);
    EXPECT_EQ(texture.Height(), 768);
    EXPECT_FLOAT_EQ(sky->TextureRect().height / sky->PixelsPerUnit(), 10.0f);
    EXPECT_TRUE(texture.Opaque());
    EXPECT_EQ(texture.Wrap(), Engine::WrapMode::Repeat);
}

} // namespace
} // namespace GameTests
