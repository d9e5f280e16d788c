// The media layer's small tool pieces: the stored colour list, the camera that hears no
// pointers, and the mesh debugger's cached look-ups.

#include "Engine/HostTestSupport.h"
#include "Engine/reflect/EngineTypes.h"
#include "Engine/reflect/Registry.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Mesh.h"
#include "Engine/render/MeshDrawer.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/media/ClearEventMask.h"
#include "ExternalShared/media/ColorList.h"
#include "ExternalShared/media/MeshDebugger.h"
#include "ExternalShared/serialization/json/JsonMapper.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Engine::Color;

class MediaToolsTest : public HostTests::HostTest {
protected:
    // Both resets act on state reached through static calls, so without them the modules
    // registered by the JSON test would still be there for the next test. They run before the base
    // teardown.
    void TearDown() override {
        WJson::JsonMapper::ResetForTests();
        Engine::Reflect::Registry::ResetForTests();
        HostTests::HostTest::TearDown();
    }
};

TEST_F(MediaToolsTest, AColorListIsIndexedCountedAndStoredAsItsList) {
    // Both modules are registered before the mapper is first used, the engine's ahead of the
    // framework's.
    Engine::Reflect::RegisterEngineModule();
    Vexo::RegisterFrameworkModule();
    ColorList colors;
    colors.List = {Color(1.0f, 0.0f, 0.0f, 1.0f), Color(0.0f, 0.5f, 1.0f, 0.25f)};
    EXPECT_EQ(colors.Count(), 2);
    EXPECT_EQ(colors[1].b, 1.0f);
    // The index operator hands out a reference into List, so this write changes the stored entry,
    // and the JSON below carries green 0.5 for the first colour.
    colors[0].g = 0.5f;
    EXPECT_EQ(colors.List[0].g, 0.5f);
    // Two entries make 1 the last valid index; 2 must throw and not read past the end.
    EXPECT_THROW(colors[2], std::out_of_range);

    const std::string json = WJson::JsonMapper::ToJson(colors);
    EXPECT_NE(json.find("\"List\""), std::string::npos) << json;
    std::shared_ptr<ColorList> back = WJson::JsonMapper::ToObject<ColorList>(json);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Count(), 2);
    // The components used (0, 0.25, 0.5 and 1) are exact in binary floating point, so the round
    // trip can be compared without a tolerance.
    EXPECT_EQ(back->List[0], colors.List[0]);
    EXPECT_EQ(back->List[1], colors.List[1]);
}

TEST_F(MediaToolsTest, ClearEventMaskSilencesItsCameraOnceItStarts) {
    Engine::SceneObject* object = Engine::SceneObject::Create("Camera");
    Engine::Camera* camera = object->AddComponent<Engine::Camera>();
    object->AddComponent<ClearEventMask>();
    EXPECT_NE(camera->EventMask(), 0u) << "not before the start";
    host->Step(1.0f / 64.0f);
    EXPECT_EQ(camera->EventMask(), 0u);

    // Without a camera there is nothing to clear.
    Engine::SceneObject::Create("Plain")->AddComponent<ClearEventMask>();
    // There is no expectation after this step: the test passes if starting the component without a
    // camera does no harm.
    host->Step(1.0f / 64.0f);
}

TEST_F(MediaToolsTest, MeshDebuggerFindsItsMeshAndDrawerOnce) {
    Engine::SceneObject* object = Engine::SceneObject::Create("Mesh");
    auto* debugger = object->AddComponent<MeshDebugger>();
    // The debugger is added before any drawer, so this first look-up has to miss.
    EXPECT_EQ(debugger->MeshFiler(), nullptr);
    auto* drawer = object->AddComponent<Engine::MeshDrawer>(Engine::Mesh::Create());
    EXPECT_EQ(debugger->MeshFiler(), drawer) << "a miss is looked up again";
    EXPECT_EQ(debugger->Renderer(), drawer);
    object->AddComponent<Engine::MeshDrawer>(Engine::Mesh::Create());
    EXPECT_EQ(debugger->MeshFiler(), drawer) << "the first one found is kept";
}

} // namespace
