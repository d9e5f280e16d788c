// Atlases of canvases: keyed by the canvas's name, shared by canvases of one name, and gone
// with the canvas that made them.

#include "AtlasTestSupport.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/render/Drawing.h"
#include "Engine/ui/Surface.h"
#include "ExternalShared/media/atlas/RuntimeAtlasCanvasBehaviour.h"
#include "ExternalShared/media/atlas/RuntimeAtlasCanvasScaler.h"

namespace AtlasTests {

namespace {
// The name belongs to the scene object, not to the surface component, so two canvases of one name
// are two separate objects.
Engine::Surface* Canvas(const std::string& name) {
    return Engine::SceneObject::Create(name, Engine::TransformKind::Rect)->AddComponent<Engine::Surface>();
}
} // namespace

TEST_F(AtlasTest, ACanvasAtlasIsKeyedByNameAndSharedByEqualNames) {
    Engine::Surface* first = Canvas("Overlay 10");
    Engine::Surface* twin = Canvas("Overlay 10");
    // The first request makes the atlas and puts the behaviour on this canvas. The later requests,
    // by canvas or by plain name, find it under the key.
    const auto atlas = Vexo::RuntimeAtlas::GetAtlas(*first);
    EXPECT_EQ(atlas->DictionaryKey(), "Overlay 10");
    EXPECT_EQ(Vexo::RuntimeAtlas::GetAtlas(*twin), atlas);
    EXPECT_EQ(Vexo::RuntimeAtlas::GetAtlas("Overlay 10"), atlas);
    ASSERT_NE(first->Owner().GetComponent<Vexo::RuntimeAtlasCanvasBehaviour>(), nullptr);
    EXPECT_EQ(first->Owner().GetComponent<Vexo::RuntimeAtlasCanvasBehaviour>()->atlas, atlas);
    EXPECT_EQ(twin->Owner().GetComponent<Vexo::RuntimeAtlasCanvasBehaviour>(), nullptr)
        << "only the canvas that made the atlas carries it";
}

TEST_F(AtlasTest, DestroyingTheCanvasDestroysItsAtlasAndALaterCanvasStartsAfresh) {
    Engine::Surface* canvas = Canvas("Menu");
    const auto atlas = Vexo::RuntimeAtlas::GetAtlas(*canvas);
    TestElement* element = Element("image");
    // Puts a picture into the atlas, so anything carried over to the later canvas would show up
    // among its nodes.
    atlas->GetTexture(Picture("big", 600, 600), nullptr, element);
    // Destroys the whole scene object, and with it the behaviour that ties the atlas to the
    // canvas. The test's own pointer keeps the atlas object around so that it can still be asked.
    Engine::DestroyNow(&canvas->Owner());
    EXPECT_TRUE(atlas->IsDestroyed());
    // The name must be free again, or the next canvas called Menu would be handed the destroyed
    // atlas.
    EXPECT_EQ(Vexo::RuntimeAtlas::Atlases().count("Menu"), 0u);

    Engine::Surface* again = Canvas("Menu");
    const auto fresh = Vexo::RuntimeAtlas::GetAtlas(*again);
    EXPECT_NE(fresh, atlas);
    EXPECT_EQ(fresh->Size(), (Engine::Vector2{1024, 1024}));
    EXPECT_TRUE(fresh->NodeDictionary().empty());
}

TEST_F(AtlasTest, TheAtlasCanvasScalerScalesOnlyWhenAsked) {
    // Set before the scaler is added, since the scaler works out its factor at that point. This
    // size gives a factor of 1.
    host->Draw().SetScreenSize(1366, 768);
    Engine::Surface* canvas = Canvas("Scaled");
    auto* scaler = canvas->Owner().AddComponent<Vexo::RuntimeAtlasCanvasScaler>();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    host->Draw().SetScreenSize(2732, 1536);
    // Runs one frame after the screen has changed, so a scaler that updated itself every frame
    // would be caught here.
    host->Step(0.016f);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f) << "no per-frame work";
    scaler->Recalculate();
    // Both sides of the screen have doubled, 1366 to 2732 and 768 to 1536, so the factor goes from
    // 1 to 2.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
}

} // namespace AtlasTests
