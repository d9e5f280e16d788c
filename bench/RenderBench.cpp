#include "Engine/core/Log.h"
#include "Engine/core/Random.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/SpriteDrawer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One 1366 x 768 frame of 2,000 textured, alpha-blended sprites of 32 x 32 pixels scattered
// over the screen, half point-sampled and half bilinear, drawn by one orthographic camera.
void BM_FrameOf2000Sprites(benchmark::State& state) {
    Engine::Log::SetStandardOutput(false);
    auto host = std::make_unique<Engine::Host>();
    host->Draw().SetScreenSize(1366, 768);
    Engine::Random::Seed(3);

    Engine::SceneObject* cameraObject = Engine::SceneObject::Create("Camera");
    cameraObject->GetTransform().SetPosition({683.0f, 384.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(384.0f);

    Engine::Texture* textures[2] = {Engine::Texture::Create(32, 32), Engine::Texture::Create(32, 32)};
    for (int t = 0; t < 2; ++t) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                textures[t]->SetPixel32(x, y,
                                        {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 128,
                                         static_cast<uint8_t>((x + y) % 2 ? 255 : 160)});
    }
    textures[0]->SetFilter(Engine::FilterMode::Point);
    Engine::Sprite* sprites[2] = {Engine::Sprite::Create(textures[0], {0, 0, 32, 32}, {0.5f, 0.5f}, 1.0f),
                                  Engine::Sprite::Create(textures[1], {0, 0, 32, 32}, {0.5f, 0.5f}, 1.0f)};
    for (int i = 0; i < 2000; ++i) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Sprite");
        object->GetTransform().SetPosition(
            {Engine::Random::Range(0.0f, 1366.0f), Engine::Random::Range(0.0f, 768.0f), 0.0f});
        auto* drawer = object->AddComponent<Engine::SpriteDrawer>(sprites[i % 2]);
        drawer->SetSortingOrder(i % 7);
    }
    host->Step(1.0f / 64.0f);

    const std::size_t before = host->Draw().PixelsWritten();
    for (auto _ : state)
        host->Draw().RenderFrame();
    state.counters["pixels/frame"] =
        static_cast<double>(host->Draw().PixelsWritten() - before) / static_cast<double>(state.iterations());
    host.reset();
}
BENCHMARK(BM_FrameOf2000Sprites)->Unit(benchmark::kMillisecond);

} // namespace
