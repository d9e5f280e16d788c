// The skin, background and accessory looks that follow the saved choices, the frozen skin after
// a death on ice, and indices from the saved record that no list has.

#include "support/GameFixture.h"

#include "Engine/render/Material.h"
#include "Engine/render/Shader.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/media/ShaderCommon.h"
#include "Scripts/events/EventQueue.h"
#include "Scripts/pictures/Images.h"
#include "Scripts/data/QuabbDataController.h"

namespace GameTests {

namespace {

// Drives an Images object of its own, filled by hand with three skins, two backgrounds and a
// frozen skin, so no bundle is needed. Choices reach it either by calling its handlers directly
// or, after Initialize, through the saved record and the event queue. The results are read back
// from the hair, body and background materials: which texture they show, and the culling value
// that an accessory sets on the hair.
class ImagesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // One texel is enough, as the textures are told apart by pointer and not by their pixels
        // or names.
        for (int i = 0; i < 3; ++i)
            images.QuabbTextures.push_back(Engine::Texture::Create(1, 1, "skin" + std::to_string(i)));
        for (int i = 0; i < 2; ++i)
            images.IngameBackgroundTextures.push_back(Engine::Texture::Create(1, 1, "bg"));
        images.QuabbFrozenTexture = Engine::Texture::Create(1, 1, "frozen");
        hair = Engine::Material::Create(Engine::Shader::kAlphaBlend);
        body = Engine::Material::Create(Engine::Shader::kAlphaBlend);
        background = Engine::Material::Create(Engine::Shader::kAlphaBlend);
        // The lists get the same material objects the fixture points to, so a change made through
        // images is seen through hair and body.
        images.QuabbHairMaterial = {hair};
        images.QuabbBodyMaterial = {body};
        images.IngameBackgroundMaterial = background;
        // Accessory 0 needs hair, accessory 1 does not; there are two.
        images.AccessoryNeedsHair = [](int index) -> std::optional<bool> {
            // An index that names no accessory gives an empty answer, which is distinct from a
            // plain no. That holds for -1 too, although -1 is a real choice meaning none.
            if (index < 0 || index > 1) return std::nullopt;
            return index == 0;
        };
    }
    Engine::Texture* HairTexture() const { return hair->TextureProperty(ShaderCommon::MAIN_TEX_ID); }
    Engine::Texture* BodyTexture() const { return body->TextureProperty(ShaderCommon::MAIN_TEX_ID); }
    Engine::Texture* Skin(int i) const { return images.QuabbTextures[static_cast<std::size_t>(i)].Get(); }

    Quabb::Images images;
    Engine::Material* hair = nullptr;
    Engine::Material* body = nullptr;
    Engine::Material* background = nullptr;
};

} // namespace

TEST_F(ImagesTest, InitializeAppliesTheSavedChoicesAndFollowsTheirEvents) {
    // Stored before Initialize, which must pick them up without an event.
    Quabb::QuabbDataController::HairIndex(1);
    Quabb::QuabbDataController::BodyIndex(2);
    images.Initialize();
    EXPECT_EQ(HairTexture(), Skin(1));
    EXPECT_EQ(BodyTexture(), Skin(2));
    // Sent after Initialize, so this also shows that it subscribed the object to the events.
    Quabb::EventQueue::NotifyOnHairIndexChanged(0);
    EXPECT_EQ(HairTexture(), Skin(0));
    Quabb::EventQueue::NotifyOnBackgroundTextureIndexChanged(1);
    EXPECT_EQ(background->TextureProperty(ShaderCommon::MAIN_TEX_ID),
              images.IngameBackgroundTextures[1].Get());
}

TEST_F(ImagesTest, IndicesOutsideTheirListsChangeNothing) {
    images.OnHairIndexChanged(1);
    images.OnBodyIndexChanged(1);
    images.OnBackgroundTextureIndexChanged(0);
    // Accessory 1 turns culling on. A bad index wrongly taken for no accessory would turn it off,
    // and the check in the loop would catch that.
    images.OnAccessoriesIndexChanged(1);
    Engine::Texture* const backgroundBefore = background->TextureProperty(ShaderCommon::MAIN_TEX_ID);
    // Just below the lists, just past the three skins, far past, and both ends of int. The lowest
    // int is written as a subtraction because 2147483648 does not fit an int literal.
    for (const int index : {-1, 3, 1000, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(index);
        images.OnHairIndexChanged(index);
        images.OnBodyIndexChanged(index);
        images.OnBackgroundTextureIndexChanged(index);
        EXPECT_EQ(HairTexture(), Skin(1));
        EXPECT_EQ(BodyTexture(), Skin(1));
        EXPECT_EQ(background->TextureProperty(ShaderCommon::MAIN_TEX_ID), backgroundBefore);
        if (index == -1) continue; // no accessory: a real choice
        images.OnAccessoriesIndexChanged(index);
        EXPECT_EQ(hair->FloatProperty(ShaderCommon::CULL_ID), Quabb::Images::CULL_ON);
    }
}

TEST_F(ImagesTest, AccessoriesSetTheHairCulling) {
    struct Case {
        int accessory;
        float cull;
    };
    // Culling is off with no accessory and with accessory 0, which needs hair, and on with
    // accessory 1, which does not.
    for (const Case c : {Case{-1, Quabb::Images::CULL_OFF}, Case{0, Quabb::Images::CULL_OFF},
                         Case{1, Quabb::Images::CULL_ON}}) {
        images.OnAccessoriesIndexChanged(c.accessory == -1 ? 1 : -1); // start from the other value
        images.OnAccessoriesIndexChanged(c.accessory);
        EXPECT_EQ(hair->FloatProperty(ShaderCommon::CULL_ID), c.cull) << c.accessory;
    }
}

TEST_F(ImagesTest, ADeathOnIceFreezesTheSkinUntilTheGameIsResumed) {
    Quabb::QuabbDataController::HairIndex(1);
    Quabb::QuabbDataController::BodyIndex(2);
    images.Initialize();
    // A death on another kind comes first, to show that the platform kind and not the death itself
    // brings the frozen skin.
    Quabb::EventQueue::NotifyOnPlayerDied({}, Quabb::PlatformTypes::Water, Quabb::PlayerForms::Humanoid);
    EXPECT_EQ(HairTexture(), Skin(1)) << "water leaves the skin";
    Quabb::EventQueue::NotifyOnGamePaused(false);
    EXPECT_EQ(HairTexture(), Skin(1)) << "a resume without a frozen skin changes nothing";

    // From here the saved choices stay at 1 and 2 while both materials show the frozen texture, so
    // the resume has something to go back to.
    Quabb::EventQueue::NotifyOnPlayerDied({}, Quabb::PlatformTypes::Ice, Quabb::PlayerForms::Humanoid);
    EXPECT_TRUE(images.frozen);
    EXPECT_EQ(HairTexture(), images.QuabbFrozenTexture.Get());
    EXPECT_EQ(BodyTexture(), images.QuabbFrozenTexture.Get());
    Quabb::EventQueue::NotifyOnGamePaused(true);
    EXPECT_EQ(HairTexture(), images.QuabbFrozenTexture.Get()) << "pausing keeps it";
    Quabb::EventQueue::NotifyOnGamePaused(false);
    // The flag must drop together with the texture, as it tells a resume after ice from an
    // ordinary one.
    EXPECT_FALSE(images.frozen);
    EXPECT_EQ(HairTexture(), Skin(1));
    EXPECT_EQ(BodyTexture(), Skin(2));
}

} // namespace GameTests
