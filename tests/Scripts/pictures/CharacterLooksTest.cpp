// The character's looks from the content bundle: the skin choices on the run's character, the
// frozen skin of a death on ice until the game is resumed, the web that catches it on a web, and
// the selected map face per body choice. Pictures of the deaths go to the test output.

#include "Scripts/pictures/CharacterLooks.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/render/Material.h"
#include "Engine/render/MeshDrawer.h"
#include "Engine/render/SpriteDrawer.h"
#include "ExternalShared/media/ShaderCommon.h"
#include "Scripts/app/CameraController.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/data/QuabbDataController.h"
#include "Scripts/effects/DeathEffectController.h"
#include "Scripts/pictures/BundlePictures.h"
#include "Scripts/pictures/Images.h"
#include "support/RunFixture.h"
#include "support/TestOutput.h"

#include <filesystem>
#include <map>
#include <optional>

namespace GameTests {
namespace {

using Quabb::PlatformTypes;

// Runs the character with the built content bundle and checks what its materials and drawers then
// show. SetUp picks the bundle's folder, and a test saves its choices where it needs them,
// installs the looks, and only then spawns the character and steps the game. The looks live in the
// one shared Images object, so a changed choice or a death shows as another texture on the same
// skin materials. Textures are compared by pointer with the entries of the skin list; the two
// death tests share one short course and one search for the picture thrown over the character.
class CharacterLooksTest : public RunFixture {
protected:
    void SetUp() override {
        // Test binaries live in <build>/tests; the build puts the bundle in <build>/StreamingAssets.
        const auto content =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "StreamingAssets";
        // Set ahead of the fixture's own SetUp, so the folder is already chosen when the game
        // starts up.
        contentFolder = content.string();
        RunFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a missing bundle is
        // reported here and not as a string of wrong textures.
        ASSERT_TRUE(Quabb::BundlePictures::Available());
    }

    static Quabb::Images& Looks() { return Quabb::Images::Instance(); }
    // Reads the first material only, and front() needs a filled list: call it after an Install
    // that found the content.
    static Engine::Texture* Shown(const std::vector<Engine::Ref<Engine::Material>>& materials) {
        return materials.front().Get()->TextureProperty(ShaderCommon::MAIN_TEX_ID);
    }
    // There is no range check: the index must be one of the list's, 0 to 3 with the four skins of
    // the bundle.
    static Engine::Texture* Skin(int index) {
        return Looks().QuabbTextures[static_cast<std::size_t>(index)].Get();
    }

    // [start, `kind`, finish]: a character left in its first form dies on `kind`.
    void RunOnto(PlatformTypes kind) {
        AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f, 0.0f, 2);
        AddPlatform(IdOf(kind), 5.5f, 0.0f, 3);
        AddPlatform(Quabb::TerrainTemplates::FinishID, 12.0f);
        Spawn();
        // The camera follows the spawned character, so this comes after Spawn.
        Quabb::CameraController::Instance()->Init(player);
        // Ends at the first step that finds the character dead, or fails after 15 seconds of game
        // time. What the tests read next is therefore the state right at the death.
        ASSERT_TRUE(RunUntil([&] { return player->isDead(); }, 15.0f));
    }
    // What the death effect on the character throws over it.
    Engine::SpriteDrawer* Cover() const {
        // Null means either no death effect under the character or no drawer named Cover in it, so
        // a test must check the result before using it.
        auto* effect = player->Owner().GetComponentInChildren<Quabb::DeathEffectController>();
        if (effect == nullptr) return nullptr;
        for (Engine::SpriteDrawer* drawer : effect->Owner().GetComponentsInChildren<Engine::SpriteDrawer>())
            if (drawer->Owner().Name() == "Cover") return drawer;
        return nullptr;
    }
    // Saves the screen as it was last drawn, without drawing it anew, so frames must have run
    // before. A failed write is reported but lets the test go on.
    void Picture(const std::string& name) {
        EXPECT_TRUE(Engine::WritePng(host->Draw().ScreenBuffer(), TestSupport::OutputPath(name)));
    }
};

} // namespace

TEST_F(CharacterLooksTest, InstallFillsTheLooksFromContentAndTheSavedChoicesShow) {
    // Saved before Install, so the first look has to come from the stored choices and not from a
    // change event. Body and hair differ, which would show a mix-up of the two.
    Quabb::QuabbDataController::BodyIndex(2);
    Quabb::QuabbDataController::HairIndex(1);
    Quabb::CharacterLooks::Install();
    Quabb::Images& looks = Looks();
    // One skin and one selected face per skin choice of the options panel.
    ASSERT_EQ(looks.QuabbTextures.size(), 4u);
    ASSERT_EQ(looks.MainMenuSelectionSprites.size(), 4u);
    for (const auto& face : looks.MainMenuSelectionSprites)
        EXPECT_NE(face.Get(), nullptr);
    // Faces that are all present could still be one sprite repeated; two choices must differ.
    EXPECT_NE(looks.MainMenuSelectionSprites[0].Get(), looks.MainMenuSelectionSprites[1].Get());
    ASSERT_NE(looks.QuabbFrozenTexture.Get(), nullptr);
    ASSERT_EQ(looks.QuabbBodyMaterial.size(), 1u);
    ASSERT_EQ(looks.QuabbHairMaterial.size(), 1u);
    EXPECT_EQ(Shown(looks.QuabbBodyMaterial), Skin(2));
    EXPECT_EQ(Shown(looks.QuabbHairMaterial), Skin(1));

    // A choice made later shows at once.
    Quabb::QuabbDataController::BodyIndex(3);
    Quabb::QuabbDataController::HairIndex(0);
    EXPECT_EQ(Shown(looks.QuabbBodyMaterial), Skin(3));
    EXPECT_EQ(Shown(looks.QuabbHairMaterial), Skin(0));
}

TEST_F(CharacterLooksTest, EveryFormOfTheRunsCharacterWearsTheSkinMaterials) {
    Quabb::CharacterLooks::Install();
    Spawn();
    // The counts matter as much as the materials: with no drawer of these names the loop would
    // compare nothing and pass.
    int bodies = 0, hairs = 0;
    // The true takes in switched-off objects too, since the forms not being worn are to be checked
    // as well.
    for (Engine::MeshDrawer* drawer : player->Owner().GetComponentsInChildren<Engine::MeshDrawer>(true)) {
        if (drawer->Owner().Name() == "BodySkin") {
            ++bodies;
            EXPECT_EQ(drawer->SharedMaterial(), Looks().QuabbBodyMaterial.front().Get());
        } else if (drawer->Owner().Name() == "HairSkin") {
            ++hairs;
            EXPECT_EQ(drawer->SharedMaterial(), Looks().QuabbHairMaterial.front().Get());
        }
    }
    // One form fewer than the count has patches, and each of those has one body and one hair
    // drawer.
    EXPECT_EQ(bodies, Quabb::PlayerFormCount - 1);
    EXPECT_EQ(hairs, Quabb::PlayerFormCount - 1);
}

// The menu's figures and each run's character are made anew on every visit: the patch quads of
// a form are made once, so a long session leaves no mesh per figure behind.
TEST_F(CharacterLooksTest, AFigureMadeAgainDrawsTheSamePatchMeshes) {
    Quabb::CharacterLooks::Install();
    // Keyed by object name, so drawers sharing a name would fold into one entry. A size of 2 thus
    // means two differently named patches.
    const auto meshesOf = [](Engine::SceneObject& figure) {
        std::map<std::string, Engine::Mesh*> meshes;
        for (Engine::MeshDrawer* drawer : figure.GetComponentsInChildren<Engine::MeshDrawer>(true))
            meshes[drawer->Owner().Name()] = drawer->GetMesh();
        return meshes;
    };
    Engine::SceneObject* first = Engine::SceneObject::Create("First");
    Quabb::CharacterLooks::AddPatches(*first, Quabb::PlayerForms::Fish);
    const auto made = meshesOf(*first);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NE(made.at("BodySkin"), made.at("HairSkin"));
    // The first figure is gone before the second is made, so finding the same meshes again shows
    // that they do not belong to a figure.
    Engine::DestroyNow(first);

    // Counted after the first figure has made its meshes; an unchanged count after the second
    // shows that nothing was added.
    const std::size_t assets = host->Draw().AssetCount();
    Engine::SceneObject* again = Engine::SceneObject::Create("Again");
    Quabb::CharacterLooks::AddPatches(*again, Quabb::PlayerForms::Fish);
    EXPECT_EQ(meshesOf(*again), made);
    EXPECT_EQ(host->Draw().AssetCount(), assets);

    // Another form sits elsewhere on its picture: quads of its own.
    Engine::SceneObject* other = Engine::SceneObject::Create("Other");
    Quabb::CharacterLooks::AddPatches(*other, Quabb::PlayerForms::Balloon);
    EXPECT_NE(meshesOf(*other).at("BodySkin"), made.at("BodySkin"));
}

using PlainLooksTest = RunFixture;

TEST_F(PlainLooksTest, WithoutContentTheCharacterStaysPlain) {
    // Replaces the folder after the fixture's SetUp with one that does not exist in the test's own
    // folder. This test uses the plain run fixture, whose SetUp does not demand the bundle.
    Engine::Paths::SetStreamingAssetsPath((Folder() / "no content").string());
    ASSERT_FALSE(Quabb::BundlePictures::Available());
    Quabb::CharacterLooks::Install();
    EXPECT_TRUE(Quabb::Images::Instance().QuabbTextures.empty());
    EXPECT_TRUE(Quabb::Images::Instance().QuabbBodyMaterial.empty());
    Spawn();
    // Inactive objects are searched too, so no form has a patch, not just the one being worn.
    EXPECT_TRUE(player->Owner().GetComponentsInChildren<Engine::MeshDrawer>(true).empty());
}

TEST_F(CharacterLooksTest, TheChosenSkinsShowOnTheRunningCharacter) {
    Quabb::QuabbDataController::BodyIndex(2);
    Quabb::QuabbDataController::HairIndex(3);
    Quabb::CharacterLooks::Install();
    AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f, 0.0f, 8);
    Spawn();
    Quabb::CameraController::Instance()->Init(player);
    ASSERT_TRUE(RunUntil([&] { return player->isLanded(); }, 5.0f));
    RunFor(0.5f);
    Picture("quabb_skin_choice.png");
    // Gives the material of the first visible drawer with that name among the active objects, so a
    // patch on a form not worn does not count. The cast on the null gives both returns one type,
    // which the lambda needs to deduce its own.
    const auto drawn = [&](const char* name) {
        for (Engine::MeshDrawer* drawer : player->Owner().GetComponentsInChildren<Engine::MeshDrawer>())
            if (drawer->Owner().Name() == name && drawer->IsVisible()) return drawer->SharedMaterial();
        return static_cast<Engine::Material*>(nullptr);
    };
    ASSERT_NE(drawn("BodySkin"), nullptr);
    EXPECT_EQ(drawn("BodySkin")->TextureProperty(ShaderCommon::MAIN_TEX_ID), Skin(2));
    ASSERT_NE(drawn("HairSkin"), nullptr);
    EXPECT_EQ(drawn("HairSkin")->TextureProperty(ShaderCommon::MAIN_TEX_ID), Skin(3));
}

TEST_F(CharacterLooksTest, AnAccessoryWithoutHairHidesTheHairUntilAnotherNeedsIt) {
    int hairless = -1;
    // Takes the first hairless accessory among indices 0 to 63. An index without an accessory
    // gives an empty optional, which does not equal one holding false, so it is passed over.
    for (int i = 0; i < 64 && hairless < 0; ++i)
        if (Quabb::ColorDatabase::AccessoryNeedsHair(i) == std::optional<bool>(false)) hairless = i;
    ASSERT_GE(hairless, 0) << "the content has no accessory that hides the hair";
    Quabb::CharacterLooks::Install();
    AddPlatform(Quabb::TerrainTemplates::StartID, 0.0f, 0.0f, 8);
    Spawn();
    Quabb::CameraController::Instance()->Init(player);
    ASSERT_TRUE(RunUntil([&] { return player->isLanded(); }, 5.0f));
    // The same frame drawn again under each choice.
    const auto frame = [&] {
        // Draws without stepping the game, so nothing moves between the pictures and a differing
        // pixel can only come from the accessory.
        host->Draw().RenderFrame();
        return host->Draw().ScreenBuffer().Pixels32();
    };
    const auto withHair = frame();
    Quabb::QuabbDataController::AccessoriesIndex(hairless);
    EXPECT_NE(frame(), withHair) << "the hair still shows under accessory " << hairless;
    Quabb::QuabbDataController::AccessoriesIndex(-1);
    EXPECT_EQ(frame(), withHair) << "no accessory shows the hair again";
}

TEST_F(CharacterLooksTest, AnIceDeathShowsTheFrozenSkinInItsFrozenPoseUntilTheGameIsResumed) {
    Quabb::QuabbDataController::BodyIndex(1);
    Quabb::QuabbDataController::HairIndex(2);
    Quabb::CharacterLooks::Install();
    RunOnto(PlatformTypes::Ice);
    Engine::Texture* frozen = Looks().QuabbFrozenTexture.Get();
    EXPECT_EQ(Shown(Looks().QuabbBodyMaterial), frozen);
    EXPECT_EQ(Shown(Looks().QuabbHairMaterial), frozen);
    EXPECT_NE(Cover(), nullptr) << "a block of ice over it";
    // Taken at the moment of death, to compare with the place half a second later.
    const Engine::Vector3 where = player->cachedTransform().Position();
    // The pause panel stops the game's time; the run fixture closes it, which resumes.
    beforeStep = nullptr;
    RunFor(0.5f);
    Picture("quabb_ice_death.png");
    EXPECT_FLOAT_EQ(player->cachedTransform().Position().x, where.x) << "frozen where it died";
    EXPECT_EQ(Shown(Looks().QuabbBodyMaterial), frozen);
    // The pause events are sent directly, so each half is seen alone: true must leave the ice,
    // false must lift it.
    Quabb::EventQueue::NotifyOnGamePaused(true);
    EXPECT_EQ(Shown(Looks().QuabbBodyMaterial), frozen) << "pausing keeps the ice";
    Quabb::EventQueue::NotifyOnGamePaused(false);
    // Both materials showed the same frozen texture, yet each must return to its own saved choice,
    // 1 for the body and 2 for the hair.
    EXPECT_EQ(Shown(Looks().QuabbBodyMaterial), Skin(1));
    EXPECT_EQ(Shown(Looks().QuabbHairMaterial), Skin(2));
}

TEST_F(CharacterLooksTest, AWebDeathCatchesTheCharacterInAWebAsItSlowsToAStop) {
    Quabb::CharacterLooks::Install();
    RunOnto(PlatformTypes::Web);
    Engine::SpriteDrawer* web = Cover();
    ASSERT_NE(web, nullptr);
    // The width scale right at the death, before the web has had time to spread.
    const float early = web->GetTransform().LocalScale().x;
    beforeStep = nullptr;
    RunFor(0.45f);
    Picture("quabb_web_death.png");
    // It spread over the character and covers it.
    EXPECT_GT(web->GetTransform().LocalScale().x, early);
    // Growth alone could still leave a tiny web, so its height in the world must also pass 1.2
    // units.
    EXPECT_GT(web->WorldBounds().Size().y, 1.2f);
    // Not frozen: only ice freezes.
    EXPECT_NE(Shown(Looks().QuabbBodyMaterial), Looks().QuabbFrozenTexture.Get());
}

} // namespace GameTests
