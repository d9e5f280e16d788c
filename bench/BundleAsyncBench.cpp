// Asynchronous loads of 200 bundle pictures (64 x 64 PNGs): every picture asked for in one
// frame, then frames stepped until every caller has been told. Each round starts with an empty
// cache, so every picture is read and decoded; counter "frames" is the frames it took.

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/platform/Paths.h"
#include "Engine/render/ImageCodec.h"
#include "ExternalShared/media/BundleGuid.h"
#include "ExternalShared/media/VexoBundle.h"
#include "ExternalShared/media/VexoBundleTextures.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "support/TempFolder.h"
#include "tools/bundle/BundleBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kPictures = 200;

// Receives the end of one request and adds it to the round's count. It keeps a bare pointer to
// that count, which must stay alive until the request has finished; the round ensures this by
// stepping until all have reported.
class Counter : public Vexo::IVexoAsyncRequestFinished {
public:
    explicit Counter(int* told) : told_(told) {}
    void OnVexoAsyncRequestFinished(const Vexo::VexoAsset& asset) override {
        // A failed load ends the run at once; it is not counted as told.
        if (!asset.As<Engine::Ref<Engine::Texture>>()) throw std::runtime_error("a picture did not load");
        ++*told_;
    }

private:
    int* told_;
};

void BM_AsyncLoadOf200BundlePictures(benchmark::State& state) {
    Engine::Log::SetStandardOutput(false);
    TestSupport::TempFolder folder("quabb-bench-bundle");
    auto host = std::make_unique<Engine::Host>();
    std::vector<Tools::BundleBuilder::Source> sources;
    std::vector<Vexo::VexoBundleObject> references;
    for (int i = 0; i < kPictures; ++i) {
        Engine::Texture* texture = Engine::Texture::Create(64, 64, "bench");
        // Red holds the picture's number, so no two pictures are equal; 199 still fits a byte. The
        // pixel at x = 10, y = 63 of picture 5 is (5, 40, 252, 255).
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                texture->SetPixel32(x, y,
                                    {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(x * 4),
                                     static_cast<std::uint8_t>(y * 4), 255});
        // The same path names the picture in the bundle and yields the reference's guid below, so
        // the two must match.
        const std::string path = "Pictures/P" + std::to_string(i) + ".png";
        // Encoded before the texture is destroyed; from here on only the PNG bytes are needed.
        sources.push_back({path, Engine::EncodePng(*texture)});
        Engine::DestroyNow(texture);
    }
    Tools::BundleDescription description;
    std::string error;
    description.Parse("", error);
    folder.Write("internal_bundle", Tools::BundleBuilder(description).Build(sources, error));
    Engine::Paths::SetStreamingAssetsPath(folder.Path());
    for (const auto& source : sources)
        references.emplace_back(Vexo::BundleGuid::FromSourcePath(source.path));

    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Vexo::VexoBundle::Objects().clear(); // every round loads anew
        // Has to follow the clearing, which would otherwise drop the manifests again.
        for (const auto& reference : references)
            reference.Manifest(); // the manifest is read outside the timing
        state.ResumeTiming();
        int told = 0;
        for (const auto& reference : references)
            reference.LoadAssetAsync<Engine::Ref<Engine::Texture>>(std::make_shared<Counter>(&told));
        frames = 0;
        while (told < kPictures) {
            host->Step(1.0f / 60.0f);
            // Bounds the wait in frames, so a request that never reports ends in an error and not
            // in an endless loop.
            if (++frames > 1000) throw std::runtime_error("the loads did not finish");
        }
    }
    // The count restarts each round, so this is the last round's figure and not a sum or a mean.
    state.counters["frames"] = frames;
    state.SetItemsProcessed(state.iterations() * kPictures);
    // The bundle path and the framework's statics outlive this function, so they are reset for
    // whatever runs next in the process.
    FrameworkStatics::ResetForTests();
    Engine::Paths::ResetForTests();
}
BENCHMARK(BM_AsyncLoadOf200BundlePictures)->Unit(benchmark::kMillisecond);

} // namespace
