#pragma once

// Shared by the baked-batch tests: a bundle of solid pictures (one unit per pixel, pivot at the
// lower-left corner), a host whose main camera sees 64 x 32 units with (0, 0) at the
// bottom-left, and builders for sprites, placeholders and groups.

#include "ExternalShared/media/BundleFixture.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/ImageCodec.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"
#include "ExternalShared/media/batching/BatchingRecordPairs.h"
#include "ExternalShared/media/batching/RuntimeMeshCombinerBehaviour.h"

#include <memory>

namespace BatchingTests {

inline std::vector<std::uint8_t> SolidPng(int width, int height, Engine::Color32 colour) {
    Engine::Texture* texture = Engine::Texture::Create(width, height, "fixture");
    texture->Fill(colour);
    std::vector<std::uint8_t> bytes = Engine::EncodePng(*texture);
    Engine::DestroyNow(texture);
    return bytes;
}

class BatchingTest : public MediaTests::BundleTest {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 32;

    void SetUp() override {
        BundleTest::SetUp();
        host = std::make_unique<Engine::Host>();
        WriteBundle({{"Pictures/Red.png", SolidPng(16, 16, {255, 0, 0, 255})},
                     {"Pictures/Green.png", SolidPng(16, 16, {0, 255, 0, 255})},
                     {"Pictures/Wide.png", SolidPng(64, 32, {0, 0, 255, 255})}},
                    "Pictures/ pivot=0,0 ppu=1\n");
        host->Draw().SetScreenSize(kWidth, kHeight);
        Engine::SceneObject* object = Engine::SceneObject::Create("Camera");
        object->GetTransform().SetPosition({kWidth / 2.0f, kHeight / 2.0f, -10.0f});
        camera = object->AddComponent<Engine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(kHeight / 2.0f);
        camera->SetBackgroundColor(Engine::Color::Black());
        camera->SetMain(true);
    }
    void TearDown() override {
        host.reset();
        BundleTest::TearDown();
    }

    static std::shared_ptr<Vexo::VexoBundleObject> Picture(const std::string& path) {
        return std::make_shared<Vexo::VexoBundleObject>(Reference(path));
    }
    static std::shared_ptr<Vexo::RuntimeSprite> Sprite(const std::string& path, float x, float y, int order) {
        return std::make_shared<Vexo::RuntimeSprite>(order, Engine::Matrix4x4::Translate({x, y, 0.0f}),
                                                     nullptr, Picture(path));
    }
    // A placeholder of an object drawn by its own renderer, a unit box at (x, y).
    static std::shared_ptr<Vexo::StaticRuntimeBatchingItem> Placeholder(float x, float y, int order) {
        auto item = std::make_shared<Vexo::StaticRuntimeBatchingItem>();
        item->isStaticMesh = true;
        item->sortingOrder = order;
        item->bounds = Engine::Bounds({x, y, 0.0f}, {1.0f, 1.0f, 0.0f});
        return item;
    }

    // The group's record, as the baking step writes it.
    static std::vector<std::uint8_t>
    Record(const std::vector<std::shared_ptr<Vexo::StaticRuntimeBatchingItem>>& items) {
        Vexo::RuntimeMeshCombiner combiner;
        for (const auto& item : items)
            combiner.AddToCombine(item);
        ByteSerializer::Serialize(&combiner, typeid(Vexo::RuntimeMeshCombiner));
        return ByteSerializer::ToArray();
    }
    Vexo::RuntimeMeshCombiner&
    Group(const std::vector<std::shared_ptr<Vexo::StaticRuntimeBatchingItem>>& items,
          const std::string& name = "Group") {
        Engine::SceneObject* object = Engine::SceneObject::Create(name);
        auto* behaviour = object->AddComponent<Vexo::RuntimeMeshCombinerBehaviour>(Record(items));
        return *behaviour->Combiner;
    }
    // Frames enough for the pictures to be asked for, loaded and merged.
    void Settle(int frames = 4) {
        for (int i = 0; i < frames; ++i)
            host->Step(0.016f);
    }
    Engine::Color32 ScreenPixel(int x, int y) { return host->Draw().ScreenBuffer().GetPixel32(x, y); }

    std::unique_ptr<Engine::Host> host;
    Engine::Camera* camera = nullptr;
};

} // namespace BatchingTests
