// The component that puts a bundle picture on a material.

#include "BundleFixture.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/render/ImageCodec.h"
#include "Engine/render/Material.h"
#include "Engine/render/NameHash.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/media/VexoBundle.h"
#include "ExternalShared/media/fasttexture/FastTexture2DLoader.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <memory>

namespace MediaTests {
namespace {

// Encodes a plain picture of the given size; the tests tell pictures apart by their width alone.
std::vector<std::uint8_t> Png(int width, int height) {
    Engine::Texture* texture = Engine::Texture::Create(width, height, "fixture");
    texture->Fill({40, 80, 120, 255});
    std::vector<std::uint8_t> bytes = Engine::EncodePng(*texture);
    Engine::DestroyNow(texture);
    return bytes;
}

class FastTexture2DLoaderTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        // The host is started before the pictures are made, as they are created as textures first
        // and then encoded.
        host = std::make_unique<Engine::Host>();
        std::vector<std::uint8_t> broken = Png(8, 8);
        // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes together.
        // Cutting at 40 keeps the size readable for the bundle builder but loses the pixels.
        broken.resize(40);
        WriteBundle({{"Pictures/Wood.png", Png(12, 6)}, {"Pictures/Broken.png", broken}});
    }
    void TearDown() override {
        // The reverse of SetUp: the host ends, with its objects, before the bundle fixture is
        // taken down.
        host.reset();
        BundleTest::TearDown();
    }
    // A loader for `path` on a material whose property "_Detail" holds a placeholder picture.
    Vexo::FastTexture2DLoader* Loader(const char* path, Engine::Material*& material) {
        material = Engine::Material::Create("Engine/AlphaBlend");
        material->SetTextureProperty(Engine::PropertyId("_Detail"),
                                     Engine::Texture::Create(1, 1, "placeholder"));
        Engine::SceneObject* object = Engine::SceneObject::Create("Board");
        // Kept inactive while the fields are filled in, so the loader becomes active with its
        // reference, material and property name already set.
        object->SetActive(false);
        auto* loader = object->AddComponent<Vexo::FastTexture2DLoader>();
        loader->Objects = Reference(path);
        loader->material = material;
        loader->TextureProperties = "_Detail";
        object->SetActive(true);
        return loader;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host->Step(1.0f / 60.0f);
    }
    std::unique_ptr<Engine::Host> host;
};

TEST_F(FastTexture2DLoaderTest, ThePictureArrivesOnTheMaterialsProperty) {
    Engine::Material* material = nullptr;
    Loader("Pictures/Wood.png", material);
    Frames(3);
    const Engine::Texture* shown = material->TextureProperty(Engine::PropertyId("_Detail"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 12);
    // Only the named property is written; the main texture must stay untouched.
    EXPECT_EQ(material->MainTexture(), nullptr);
}

TEST_F(FastTexture2DLoaderTest, AFailedPictureClearsThePropertyAndALoaderGoneHearsNothing) {
    Engine::Material* material = nullptr;
    Loader("Pictures/Broken.png", material);
    Frames(3);
    // A failed load sets the property to null, so not even the placeholder remains.
    EXPECT_EQ(material->TextureProperty(Engine::PropertyId("_Detail")), nullptr);

    Engine::Material* other = nullptr;
    Vexo::FastTexture2DLoader* gone = Loader("Pictures/Wood.png", other);
    // Destroyed before any frame has run. The frames that follow must not write to the material on
    // behalf of a loader that no longer exists.
    Engine::DestroyNow(&gone->Owner());
    Frames(3);
    // Width 1 is the placeholder; the wood picture would show 12.
    EXPECT_EQ(other->TextureProperty(Engine::PropertyId("_Detail"))->Width(), 1); // the placeholder stays
}

} // namespace
} // namespace MediaTests
