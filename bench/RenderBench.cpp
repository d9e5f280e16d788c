/*
 * Measures how fast the software drawing fills pixels, once through the whole path of scene,
 * camera and sprite drawers, and once by handing prepared geometry straight to the drawing call.
 * Both benchmarks build their pictures and objects before the timed loop, so only drawing is
 * timed. They also report pixels per frame, taken from a running total read before and after the
 * loop. That figure shows whether two timings covered the same amount of work.
 */
#include "Engine/core/Log.h"
#include "Engine/core/Random.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"
#include "Engine/render/Camera.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/Material.h"
#include "Engine/render/Shader.h"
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
    // The fixed seed has to be set before the positions are drawn below, so that each run scatters
    // the sprites alike and covers the same pixels.
    Engine::Random::Seed(3);

    Engine::SceneObject* cameraObject = Engine::SceneObject::Create("Camera");
    // The camera sits at the middle of the 1366 x 768 screen, and its orthographic size of 384 is
    // half the height. World units therefore match pixels, and positions can be drawn in screen
    // ranges.
    cameraObject->GetTransform().SetPosition({683.0f, 384.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(384.0f);

    Engine::Texture* textures[2] = {Engine::Texture::Create(32, 32), Engine::Texture::Create(32, 32)};
    for (int t = 0; t < 2; ++t) {
        // The largest colour value is 31 * 8 = 248, which fits a byte. Alpha alternates like a
        // chessboard, 160 at (0, 0) and 255 at (1, 0), so partly see-through and opaque texels lie
        // side by side.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                textures[t]->SetPixel32(x, y,
                                        {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 128,
                                         static_cast<uint8_t>((x + y) % 2 ? 255 : 160)});
    }
    textures[0]->SetFilter(Engine::Sampling::Nearest);
    Engine::Sprite* sprites[2] = {Engine::Sprite::Create(textures[0], {0, 0, 32, 32}, {0.5f, 0.5f}, 1.0f),
                                  Engine::Sprite::Create(textures[1], {0, 0, 32, 32}, {0.5f, 0.5f}, 1.0f)};
    for (int i = 0; i < 2000; ++i) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Sprite");
        object->GetTransform().SetPosition(
            {Engine::Random::Range(0.0f, 1366.0f), Engine::Random::Range(0.0f, 768.0f), 0.0f});
        // Texture and sorting order cycle at 2 and 7, which share no factor, so each order holds
        // sprites of both textures. Sprite 9 gets the second texture and order 2.
        auto* drawer = object->AddComponent<Engine::SpriteDrawer>(sprites[i % 2]);
        drawer->SetSortingOrder(i % 7);
    }
    // This step comes before the counter is read, so neither its time nor its pixels enter the
    // result.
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

namespace {

// Upright pictures drawn as the game draws its platform pieces: 128 x 128 texels, bilinear,
// with see-through corners, shrunk to 77 x 77 pixels at whole-pixel positions; 60 of them a frame.
void BM_ShrunkUprightPictures(benchmark::State& state) {
    Engine::Log::SetStandardOutput(false);
    auto host = std::make_unique<Engine::Host>();
    Engine::Texture* target = Engine::Texture::Create(1366, 768);
    Engine::Texture* picture = Engine::Texture::Create(128, 128);
    // Alpha is zero only where both coordinates are within 8 texels of an edge: (3, 3) is
    // see-through, (3, 60) is opaque.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            picture->SetPixel32(x, y,
                                {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 90,
                                 static_cast<uint8_t>((x < 8 || x > 119) && (y < 8 || y > 119) ? 0 : 255)});
    picture->SetFilter(Engine::Sampling::Smooth);
    Engine::Material* material = Engine::Material::Create(Engine::Shader::Find(Engine::Shader::kAlphaBlend));
    Engine::DrawGeometry geometry;
    // Fifteen columns and four rows: piece 17 lands at (190, 210). Columns are 85 pixels apart and
    // pieces 77 wide, so none overlap, and the last one ends at (1287, 587), inside the target.
    for (int i = 0; i < 60; ++i) {
        const float x = static_cast<float>((i % 15) * 85 + 20), y = static_cast<float>((i / 15) * 150 + 60);
        const Engine::Vector3 corners[4] = {{x, y, 0}, {x + 77, y, 0}, {x + 77, y + 77, 0}, {x, y + 77, 0}};
        const Engine::Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        geometry.AddQuad(corners, uvs, {255, 255, 255, 255});
    }
    const std::size_t before = host->Draw().PixelsWritten();
    // The geometry is built once and drawn again each pass over the same target, which is not
    // cleared in between.
    for (auto _ : state)
        host->Draw().DrawPixels(*target, geometry, material, 0, nullptr, picture);
    state.counters["pixels/frame"] =
        static_cast<double>(host->Draw().PixelsWritten() - before) / static_cast<double>(state.iterations());
    host.reset();
}
BENCHMARK(BM_ShrunkUprightPictures)->Unit(benchmark::kMicrosecond);

} // namespace
