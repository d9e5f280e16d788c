/*
 * Times the mixer alone: the host, clips and scene objects are built before the timed loop, and
 * each iteration pumps one more second of sound from where the last one stopped. The sources share
 * two generated sine clips and differ in pitch, pan and position.
 */
#include "Engine/audio/SoundClip.h"
#include "Engine/audio/SoundListener.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/audio/SoundSystem.h"
#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/objects/SceneObject.h"
#include "Engine/objects/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// One second of output at 44100 Hz with 32 sources playing: mono and stereo clips at other
// rates (so every source resamples), some looping, a third of them positional.
void BM_MixThirtyTwoSourcesForOneSecond(benchmark::State& state) {
    Engine::Log::SetStandardOutput(false);
    Engine::Host host;
    Engine::SoundSystem& sound = host.Sound();
    sound.SetOutputRate(44100);
    // One second of mono at 22050 Hz, and half a second of stereo at 48000 Hz with two values a
    // frame.
    std::vector<float> mono(22050), stereo(2 * 24000);
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = std::sin(static_cast<float>(i) * 0.05f);
    for (std::size_t i = 0; i < stereo.size(); ++i)
        stereo[i] = std::sin(static_cast<float>(i) * 0.031f);
    auto monoClip = Engine::SoundClip::FromSamples("mono", 1, 22050, mono);
    auto stereoClip = Engine::SoundClip::FromSamples("stereo", 2, 48000, stereo);
    Engine::SceneObject::Create("ear")->AddComponent<Engine::SoundListener>();
    std::vector<Engine::SoundSource*> sources;
    for (int i = 0; i < 32; ++i) {
        Engine::SceneObject* object = Engine::SceneObject::Create("source");
        object->GetTransform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        auto* source = object->AddComponent<Engine::SoundSource>();
        source->SetClip(i % 2 == 0 ? monoClip : stereoClip);
        // The clips last a second or less at normal pitch, so without looping later iterations
        // would mix silence.
        source->loop = true;
        // Pitch runs from 0.8 to 1.42 over the 32 sources, and pan takes five steps from -0.8 to
        // 0.8.
        source->pitch = 0.8f + 0.02f * static_cast<float>(i);
        source->pan = static_cast<float>(i % 5) * 0.4f - 0.8f;
        // Eleven sources are positional; the farthest stands at x 30, inside the maximum distance.
        source->spatialBlend = i % 3 == 0 ? 1.0f : 0.0f;
        source->maxDistance = 40.0f;
        sources.push_back(source);
    }
    for (Engine::SoundSource* source : sources)
        source->Play();
    for (auto _ : state) {
        sound.Pump(1.0);
        benchmark::DoNotOptimize(sound.FramesMixed());
    }
    // An item is one output frame, so the reported rate is frames mixed per second.
    state.SetItemsProcessed(state.iterations() * 44100);
}
BENCHMARK(BM_MixThirtyTwoSourcesForOneSecond)->Unit(benchmark::kMillisecond);

} // namespace
